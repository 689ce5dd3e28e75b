/*
 * Pairs an absolute path with its own SafeFileSystem object and answers from these two. The
 * interface is inherited virtually, so a derived class that also reaches it virtually through
 * another interface has one shared base.
 */
#pragma once

#include "common/utility/SafeFileSystem.h"

namespace Zanvo::Common::Utility {

// An entry below the root of a SafeFileSystem.
class FileSystemEntry : public virtual IFileSystemEntry {
public:
    FileSystemEntry(SafeFileSystem fileSystem, std::filesystem::path absolutePath);

    const SafeFileSystem& fileSystem() const { return fileSystem_; }
    const std::filesystem::path& absolutePath() const override { return absolutePath_; }
    std::string name() const override;
    std::string GetPath(const IDirectory& relativeTo) const override;
    std::shared_ptr<IDirectory> GetParent() const override;

protected:
    SafeFileSystem fileSystem_;
    std::filesystem::path absolutePath_;
};

}  // namespace Zanvo::Common::Utility
