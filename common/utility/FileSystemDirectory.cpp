/*
 * Forwards each operation to the SafeFileSystem it holds, together with its own absolute path, and
 * keeps no other state, so existence and listings are asked for afresh on each call.
 */
#include "common/utility/FileSystemDirectory.h"

#include <system_error>

namespace Zanvo::Common::Utility {

bool FileSystemDirectory::exists() const {
    return fileSystem_.DirectoryExists(absolutePath_);
}

std::vector<std::shared_ptr<IDirectory>> FileSystemDirectory::GetSubdirectories() const {
    return fileSystem_.SubdirectoriesOf(absolutePath_);
}

std::vector<std::shared_ptr<IFile>> FileSystemDirectory::GetFiles() const {
    return fileSystem_.FilesOf(absolutePath_);
}

// The path goes on unresolved beside this directory's own, leaving its resolution to the
// SafeFileSystem.
std::shared_ptr<IFile> FileSystemDirectory::File(std::string_view path) const {
    return fileSystem_.FileIn(absolutePath_, path);
}

std::shared_ptr<IDirectory> FileSystemDirectory::Subdirectory(std::string_view path) const {
    return fileSystem_.SubdirectoryIn(absolutePath_, path);
}

std::string FileSystemDirectory::ToRelativePath(const std::filesystem::path& absolutePath) const {
    return SafeFileSystem::ToRelativePath(absolutePath_, absolutePath);
}

void FileSystemDirectory::Delete(bool recursive) {
    fileSystem_.DeleteDirectory(absolutePath_, recursive);
}

}  // namespace Zanvo::Common::Utility
