#include "common/utility/SafeFileSystem.h"

#include "common/utility/Exceptions.h"
#include "common/utility/FileSystemDirectory.h"
#include "common/utility/FileSystemFile.h"

#include <algorithm>
#include <cctype>
#include <system_error>

namespace Zanvo::Common::Utility {

namespace fs = std::filesystem;

namespace {

bool IsBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; });
}

bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

fs::path WithoutTrailingSeparator(fs::path path) {
    while (!path.has_filename() && path.has_relative_path()) {
        path = path.parent_path();
    }
    return path;
}

// Whether `path` is `root` or lies below it, compared by whole components.
bool IsWithin(const fs::path& path, const fs::path& root) {
    const std::string& p = path.native();
    const std::string& r = root.native();
    if (p == r) {
        return true;
    }
    const std::string prefix = (!r.empty() && r.back() == fs::path::preferred_separator) ? r : r + fs::path::preferred_separator;
    return p.size() > prefix.size() && p.compare(0, prefix.size(), prefix) == 0;
}

// Follows every link in an absolute path, also a last component that is a link to nothing yet
// (opening it for writing would create its target). Empty for a loop or an unreadable link.
fs::path Resolved(const fs::path& path) {
    std::vector<fs::path> pending;
    for (const fs::path& part : path.relative_path()) {
        pending.push_back(part);
    }
    std::reverse(pending.begin(), pending.end());
    fs::path result = path.root_path();
    int links = 0;
    while (!pending.empty()) {
        const fs::path part = pending.back();
        pending.pop_back();
        if (part.empty() || part == ".") {
            continue;
        }
        if (part == "..") {
            result = result.parent_path();
            continue;
        }
        const fs::path next = result / part;
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(next, error))) {
            result = next;
            continue;
        }
        const fs::path target = fs::read_symlink(next, error);
        if (error || ++links > 40) {
            return {};
        }
        if (target.is_absolute()) {
            result = target.root_path();
        }
        const fs::path relative = target.relative_path();
        std::vector<fs::path> parts(relative.begin(), relative.end());
        pending.insert(pending.end(), parts.rbegin(), parts.rend());
    }
    return result;
}

template <class Entry, class Interface>
std::vector<std::shared_ptr<Interface>> List(const SafeFileSystem& fileSystem, const fs::path& directory, bool files) {
    std::vector<fs::path> found;
    std::error_code error;
    for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
        std::error_code typeError;
        const bool isDirectory = it->is_directory(typeError);
        const bool isFile = it->is_regular_file(typeError);
        if ((files && isFile && !SafeFileSystem::IsReservedFileName(it->path().filename().native())) ||
            (!files && isDirectory)) {
            found.push_back(it->path());
        }
    }
    std::sort(found.begin(), found.end());
    std::vector<std::shared_ptr<Interface>> entries;
    entries.reserve(found.size());
    for (const fs::path& path : found) {
        entries.push_back(std::make_shared<Entry>(fileSystem, path));
    }
    return entries;
}

}  // namespace

SafeFileSystem::SafeFileSystem(const fs::path& path, std::optional<std::vector<std::uint8_t>> salt, int backups)
    : SafeFileSystem(fs::path(),
                     salt ? std::make_shared<const std::vector<std::uint8_t>>(std::move(*salt)) : nullptr, backups,
                     true) {
    if (path.empty() || IsBlank(path.native())) {
        throw ArgumentException("Value cannot be null or whitespace", "path");
    }
    absolutePath_ = WithoutTrailingSeparator(fs::absolute(path).lexically_normal());
    name_ = absolutePath_.filename().string();
}

SafeFileSystem::SafeFileSystem(fs::path absolutePath, std::shared_ptr<const std::vector<std::uint8_t>> salt, int backups,
                               bool)
    : absolutePath_(std::move(absolutePath)), name_(absolutePath_.filename().string()), backups_(backups),
      salt_(std::move(salt)) {
    if (backups < 0) {
        throw ArgumentOutOfRangeException("backups");
    }
}

SafeFileSystem SafeFileSystem::WithPath(std::string_view newPath) const {
    return SafeFileSystem(AbsolutePath(absolutePath_, newPath), salt_, backups_, true);
}

SafeFileSystem SafeFileSystem::WithSalt(std::optional<std::vector<std::uint8_t>> newSalt) const {
    return SafeFileSystem(absolutePath_,
                          newSalt ? std::make_shared<const std::vector<std::uint8_t>>(std::move(*newSalt)) : nullptr,
                          backups_, true);
}

SafeFileSystem SafeFileSystem::WithBackups(int newBackups) const {
    return SafeFileSystem(absolutePath_, salt_, newBackups, true);
}

std::span<const std::uint8_t> SafeFileSystem::salt() const {
    return salt_ ? std::span<const std::uint8_t>(*salt_) : std::span<const std::uint8_t>();
}

bool SafeFileSystem::exists() const {
    std::error_code error;
    return fs::is_directory(absolutePath_, error);
}

std::string SafeFileSystem::GetPath(const IDirectory& relativeTo) const {
    return absolutePath_.lexically_relative(relativeTo.absolutePath()).generic_string();
}

fs::path SafeFileSystem::AbsolutePath(const fs::path& root, std::string_view path) {
    if (IsBlank(path)) {
        throw ArgumentException("Value cannot be null or whitespace", "path");
    }
    auto refuse = [&]() -> ArgumentException {
        // A NUL cannot travel in an error text; it is shown as "\0".
        std::string shown;
        for (const char c : path) {
            shown += c == '\0' ? std::string("\\0") : std::string(1, c);
        }
        return ArgumentException("Invalid path: " + shown + ", when root is " + root.string(), "path");
    };
    // A NUL would cut the name short at the system call, after the checks below saw all of it.
    if (path.find('\0') != std::string_view::npos) {
        throw refuse();
    }
    std::string unified(path);
    std::replace(unified.begin(), unified.end(), '\\', '/');
    const fs::path combined = WithoutTrailingSeparator((root / unified).lexically_normal());
    if (!IsWithin(combined, root)) {
        throw refuse();
    }
    // A link below the root must not lead out of it.
    const fs::path realRoot = Resolved(root);
    const fs::path realPath = Resolved(combined);
    if (realRoot.empty() || realPath.empty() || !IsWithin(realPath, realRoot)) {
        throw refuse();
    }
    return combined;
}

std::string SafeFileSystem::ToRelativePath(const fs::path& directory, const fs::path& absolutePath) {
    const std::string& p = absolutePath.native();
    const std::string prefix = directory.native() + fs::path::preferred_separator;
    if (p.size() <= prefix.size() || p.compare(0, prefix.size(), prefix) != 0) {
        throw ArgumentException("Invalid path: " + p + ", when root is: " + directory.string(), "absolutePath");
    }
    return fs::path(p.substr(prefix.size())).generic_string();
}

bool SafeFileSystem::IsReservedFileName(std::string_view fileName) {
    return EndsWith(fileName, ".temp") || EndsWith(fileName, ".bak") || EndsWith(fileName, ".baktmp");
}

std::vector<std::shared_ptr<IDirectory>> SafeFileSystem::SubdirectoriesOf(const fs::path& directory) const {
    return List<FileSystemDirectory, IDirectory>(*this, directory, false);
}

std::vector<std::shared_ptr<IFile>> SafeFileSystem::FilesOf(const fs::path& directory) const {
    return List<FileSystemFile, IFile>(*this, directory, true);
}

std::shared_ptr<IFile> SafeFileSystem::FileIn(const fs::path& directory, std::string_view path) const {
    if (path.empty()) {
        throw ArgumentException("Value cannot be null or empty.", "path");
    }
    fs::path absolute = AbsolutePath(directory, path);
    // The directory itself is no file, and side-file names belong to another file's saves.
    if (absolute == directory || IsReservedFileName(absolute.filename().native())) {
        throw ArgumentException("Invalid path: " + std::string(path) + ", when root is " + directory.string(), "path");
    }
    return std::make_shared<FileSystemFile>(*this, std::move(absolute));
}

std::shared_ptr<IDirectory> SafeFileSystem::SubdirectoryIn(const fs::path& directory, std::string_view path) const {
    if (path.empty()) {
        throw ArgumentException("Value cannot be null or empty.", "path");
    }
    fs::path absolute = AbsolutePath(directory, path);
    if (absolute == absolutePath_) {
        return std::make_shared<SafeFileSystem>(*this);
    }
    return std::make_shared<FileSystemDirectory>(*this, std::move(absolute));
}

void SafeFileSystem::DeleteDirectory(const fs::path& directory, bool recursive) {
    std::error_code error;
    if (!fs::is_directory(directory, error)) {
        throw FileNotFoundException("Could not find directory '" + directory.string() + "'.");
    }
    if (recursive) {
        fs::remove_all(directory, error);
    } else {
        fs::remove(directory, error);
    }
    if (error) {
        throw IOException("Cannot delete directory '" + directory.string() + "': " + error.message());
    }
}

std::vector<std::shared_ptr<IDirectory>> SafeFileSystem::GetSubdirectories() const {
    return SubdirectoriesOf(absolutePath_);
}

std::vector<std::shared_ptr<IFile>> SafeFileSystem::GetFiles() const {
    return FilesOf(absolutePath_);
}

std::shared_ptr<IFile> SafeFileSystem::File(std::string_view path) const {
    return FileIn(absolutePath_, path);
}

std::shared_ptr<IDirectory> SafeFileSystem::Subdirectory(std::string_view path) const {
    return SubdirectoryIn(absolutePath_, path);
}

std::string SafeFileSystem::ToRelativePath(const fs::path& absolutePath) const {
    return ToRelativePath(absolutePath_, absolutePath);
}

void SafeFileSystem::Delete(bool recursive) {
    DeleteDirectory(absolutePath_, recursive);
}

}  // namespace Zanvo::Common::Utility
