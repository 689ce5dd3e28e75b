#pragma once

#include "common/utility/FileSystemEntry.h"

namespace Zanvo::Common::Utility {

// A directory below the root; paths given to it are relative to it and confined to it.
class FileSystemDirectory : public FileSystemEntry, public virtual IDirectory {
public:
    using FileSystemEntry::FileSystemEntry;

    bool exists() const override;
    std::vector<std::shared_ptr<IDirectory>> GetSubdirectories() const override;
    std::vector<std::shared_ptr<IFile>> GetFiles() const override;
    std::shared_ptr<IFile> File(std::string_view path) const override;
    std::shared_ptr<IDirectory> Subdirectory(std::string_view path) const override;
    std::string ToRelativePath(const std::filesystem::path& absolutePath) const override;
    void Delete(bool recursive) override;
};

}  // namespace Zanvo::Common::Utility
