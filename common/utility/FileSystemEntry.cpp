/*
 * Answers questions about an entry's name and place from its stored path alone, without touching
 * the disk.
 */
#include "common/utility/FileSystemEntry.h"

#include "common/utility/FileSystemDirectory.h"

namespace Zanvo::Common::Utility {

FileSystemEntry::FileSystemEntry(SafeFileSystem fileSystem, std::filesystem::path absolutePath)
    : fileSystem_(std::move(fileSystem)), absolutePath_(std::move(absolutePath)) {}

std::string FileSystemEntry::name() const {
    return absolutePath_.filename().string();
}

// Purely lexical: /r/a/b.txt relative to /r/c gives ../a/b.txt.
std::string FileSystemEntry::GetPath(const IDirectory& relativeTo) const {
    return absolutePath_.lexically_relative(relativeTo.absolutePath()).generic_string();
}

// Directly below the root the parent is the file system itself, not a FileSystemDirectory.
std::shared_ptr<IDirectory> FileSystemEntry::GetParent() const {
    const std::filesystem::path parent = absolutePath_.parent_path();
    if (parent == fileSystem_.absolutePath()) {
        return std::make_shared<SafeFileSystem>(fileSystem_);
    }
    return std::make_shared<FileSystemDirectory>(fileSystem_, parent);
}

}  // namespace Zanvo::Common::Utility
