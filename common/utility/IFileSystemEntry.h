#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace Zanvo::Common::Utility {

class IDirectory;

class IFileSystemEntry {
public:
    virtual ~IFileSystemEntry() = default;

    virtual std::string name() const = 0;
    virtual bool exists() const = 0;
    // The entry's path relative to the directory, with "/" separators.
    virtual std::string GetPath(const IDirectory& relativeTo) const = 0;
    // None for the root of a file system.
    virtual std::shared_ptr<IDirectory> GetParent() const = 0;
    virtual const std::filesystem::path& absolutePath() const = 0;
};

}  // namespace Zanvo::Common::Utility
