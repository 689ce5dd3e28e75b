/*
 * Declares the directory side of the file system interface, through which callers list, look up
 * and delete entries.
 */
#pragma once

#include "common/utility/IFileSystemEntry.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Zanvo::Common::Utility {

class IFile;

// The base is virtual, so a class that implements several of these interfaces still holds a single
// IFileSystemEntry.
class IDirectory : public virtual IFileSystemEntry {
public:
    // Both empty when the directory does not exist.
    virtual std::vector<std::shared_ptr<IDirectory>> GetSubdirectories() const = 0;
    virtual std::vector<std::shared_ptr<IFile>> GetFiles() const = 0;
    virtual std::shared_ptr<IFile> File(std::string_view path) const = 0;
    virtual std::shared_ptr<IDirectory> Subdirectory(std::string_view path) const = 0;
    virtual std::string ToRelativePath(const std::filesystem::path& absolutePath) const = 0;
    virtual void Delete(bool recursive) = 0;
};

}  // namespace Zanvo::Common::Utility
