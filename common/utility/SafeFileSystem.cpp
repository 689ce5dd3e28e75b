/*
 * Presents a directory as the root of a file system whose paths must stay inside it. Path text
 * from callers goes through AbsolutePath, which normalizes it, follows links and refuses what
 * leads outside; the accepted path then becomes a file or directory object tied to this system.
 * Listing and deleting start from a ConfinedDirectory opened at the confinement root. WithPath,
 * WithSalt and WithBackups build changed copies that keep that root, even when their own path lies
 * deeper.
 */
#include "common/utility/SafeFileSystem.h"

#include "common/utility/ConfinedDirectory.h"
#include "common/utility/Exceptions.h"
#include "common/utility/FileSystemDirectory.h"
#include "common/utility/FileSystemFile.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <system_error>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Zanvo::Common::Utility {

namespace fs = std::filesystem;

namespace {

// Also true for empty text, since all_of holds for an empty range.
bool IsBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; });
}

bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// A path such as "/a/b/" has an empty filename and would not compare equal to "/a/b". The second
// condition stops the loop at "/", which has nothing left to trim.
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
    // The separator belongs to the prefix, so "/data2" is not within "/data". A root of "/"
    // already ends in one and gets no second.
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
    // Reversed so that the next component is at the back. The vector then works as a stack, and a
    // link's target can be put ahead of the components that follow the link.
    std::reverse(pending.begin(), pending.end());
    fs::path result = path.root_path();
    int links = 0;
    while (!pending.empty()) {
        const fs::path part = pending.back();
        pending.pop_back();
        if (part.empty() || part == ".") {
            continue;
        }
        // Links before this point are already followed, so ".." means the parent of the real
        // directory, which dropping it from the text could get wrong. At the root it stays at the
        // root.
        if (part == "..") {
            result = result.parent_path();
            continue;
        }
        const fs::path next = result / part;
        std::error_code error;
        // An entry that does not exist is no link and is kept, so a path still to be created
        // resolves too.
        if (!fs::is_symlink(fs::symlink_status(next, error))) {
            result = next;
            continue;
        }
        const fs::path target = fs::read_symlink(next, error);
        // The limit ends a loop, such as a link to itself, at the 41st link. AbsolutePath refuses
        // the empty result.
        if (error || ++links > 40) {
            return {};
        }
        // An absolute target starts again from its root; a relative one continues from the
        // directory holding the link, which result still names.
        if (target.is_absolute()) {
            result = target.root_path();
        }
        const fs::path relative = target.relative_path();
        std::vector<fs::path> parts(relative.begin(), relative.end());
        // For "/a/l/x" with l leading to "b/c", the stack becomes x, c, b with b next, and the
        // result is "/a/b/c/x".
        pending.insert(pending.end(), parts.rbegin(), parts.rend());
    }
    return result;
}

// The entries of `directory` that are files or directories themselves: a link is never
// listed, wherever it leads.
template <class Entry, class Interface>
std::vector<std::shared_ptr<Interface>> List(const SafeFileSystem& fileSystem, const fs::path& directory, bool files) {
    std::vector<std::string> found;
    try {
        const ConfinedDirectory open =
            ConfinedDirectory::Open(fileSystem.confinementRoot(), fileSystem.BelowConfinementRoot(directory), false);
        // closedir also closes the descriptor behind the listing, so the listing gets a duplicate
        // and open keeps its own.
        const int fd = ::dup(open.fd());
        DIR* listing = fd >= 0 ? ::fdopendir(fd) : nullptr;
        if (listing == nullptr) {
            // A failed fdopendir does not take over the descriptor, so it is closed here.
            if (fd >= 0) {
                ::close(fd);
            }
            return {};
        }
        while (const dirent* entry = ::readdir(listing)) {
            const std::string name = entry->d_name;
            struct stat info {};
            if (name == "." || name == ".." || !open.Stat(name, info)) {
                continue;
            }
            // Side files of saves are hidden from file listings. Directories with such names are
            // still listed, as the reserved suffixes concern files only.
            if ((files && S_ISREG(info.st_mode) && !SafeFileSystem::IsReservedFileName(name)) ||
                (!files && S_ISDIR(info.st_mode))) {
                found.push_back(name);
            }
        }
        ::closedir(listing);
    } catch (const IOException&) {
        // An IOException gives an empty list, even if some names had been found already.
        return {};
    }
    // readdir promises no order; sorting makes the result repeatable.
    std::sort(found.begin(), found.end());
    std::vector<std::shared_ptr<Interface>> entries;
    entries.reserve(found.size());
    for (const std::string& name : found) {
        entries.push_back(std::make_shared<Entry>(fileSystem, directory / name));
    }
    return entries;
}

// Removes the entry `name` of `parent`, a directory with all it holds; links are removed, not
// followed.
void RemoveTree(const ConfinedDirectory& parent, const std::string& name) {
    struct stat info {};
    // An entry that is already gone counts as removed.
    if (!parent.Stat(name, info)) {
        return;
    }
    if (S_ISDIR(info.st_mode)) {
        const ConfinedDirectory directory = parent.Child(name);
        // Names are collected first and removed afterwards, so the listing is not being read while
        // its directory changes.
        std::vector<std::string> names;
        const int fd = ::dup(directory.fd());
        if (DIR* listing = fd >= 0 ? ::fdopendir(fd) : nullptr) {
            while (const dirent* entry = ::readdir(listing)) {
                const std::string child = entry->d_name;
                if (child != "." && child != "..") {
                    names.push_back(child);
                }
            }
            ::closedir(listing);
        } else if (fd >= 0) {
            ::close(fd);
        }
        for (const std::string& child : names) {
            // Children go first, because a directory must be empty before it can be removed. Each
            // nesting level keeps its directory open until its children are done.
            RemoveTree(directory, child);
        }
    }
    // unlinkat needs AT_REMOVEDIR for a directory and rejects it for anything else. ENOENT is
    // accepted because the entry may have vanished since the Stat, which leaves the wanted state.
    if (::unlinkat(parent.fd(), name.c_str(), S_ISDIR(info.st_mode) ? AT_REMOVEDIR : 0) != 0 && errno != ENOENT) {
        throw IOException("Cannot delete '" + (parent.path() / name).string() + "': " + std::strerror(errno));
    }
}

}  // namespace

// Delegates with an empty path, so backups is checked before path. The three members derived from
// the path are then filled in below and must agree with each other.
SafeFileSystem::SafeFileSystem(const fs::path& path, std::optional<std::vector<std::uint8_t>> salt, int backups)
    : SafeFileSystem(fs::path(),
                     salt ? std::make_shared<const std::vector<std::uint8_t>>(std::move(*salt)) : nullptr, backups,
                     true) {
    if (path.empty() || IsBlank(path.native())) {
        throw ArgumentException("Value cannot be null or whitespace", "path");
    }
    // Made absolute at once, so a later change of working directory has no effect. Normalizing
    // lets other methods compare paths as text: "a/../b/" under "/w" becomes "/w/b".
    absolutePath_ = WithoutTrailingSeparator(fs::absolute(path).lexically_normal());
    confinementRoot_ = absolutePath_;
    name_ = absolutePath_.filename().string();
}

// The unnamed bool only tells this overload from the public one. The later initializers read
// absolutePath_ because the parameter has been moved from, so that member must be declared before
// them.
SafeFileSystem::SafeFileSystem(fs::path absolutePath, std::shared_ptr<const std::vector<std::uint8_t>> salt, int backups,
                               bool)
    : absolutePath_(std::move(absolutePath)), confinementRoot_(absolutePath_), name_(absolutePath_.filename().string()),
      backups_(backups),
      salt_(std::move(salt)) {
    if (backups < 0) {
        throw ArgumentOutOfRangeException("backups");
    }
}

SafeFileSystem SafeFileSystem::WithPath(std::string_view newPath) const {
    // AbsolutePath refuses a newPath outside the current root, so the new system covers the same
    // directory or a deeper one.
    SafeFileSystem system(AbsolutePath(absolutePath_, newPath), salt_, backups_, true);
    // The constructor set this to the new path; restoring the old value makes directories open
    // from the original top again.
    system.confinementRoot_ = confinementRoot_;
    return system;
}

SafeFileSystem SafeFileSystem::WithSalt(std::optional<std::vector<std::uint8_t>> newSalt) const {
    // The salt sits behind a shared pointer, so the other With methods reuse it without copying
    // the bytes. An empty optional here removes it.
    SafeFileSystem system(absolutePath_,
                          newSalt ? std::make_shared<const std::vector<std::uint8_t>>(std::move(*newSalt)) : nullptr,
                          backups_, true);
    system.confinementRoot_ = confinementRoot_;
    return system;
}

SafeFileSystem SafeFileSystem::WithBackups(int newBackups) const {
    SafeFileSystem system(absolutePath_, salt_, newBackups, true);
    system.confinementRoot_ = confinementRoot_;
    return system;
}

fs::path SafeFileSystem::BelowConfinementRoot(const fs::path& path) const {
    // With root "/data", "/data/a/b" gives "a/b". The root itself must give an empty path, where
    // lexically_relative would return ".".
    return path == confinementRoot_ ? fs::path() : path.lexically_relative(confinementRoot_);
}

bool SafeFileSystem::DirectoryExists(const fs::path& directory) const {
    try {
        // Existence is tested by opening, so a directory that Open rejects with an IOException
        // also counts as missing.
        ConfinedDirectory::Open(confinementRoot_, BelowConfinementRoot(directory), false);
        return true;
    } catch (const IOException&) {
        return false;
    }
}

std::span<const std::uint8_t> SafeFileSystem::salt() const {
    // The span points into the shared vector and must not outlive its last owner.
    return salt_ ? std::span<const std::uint8_t>(*salt_) : std::span<const std::uint8_t>();
}

bool SafeFileSystem::exists() const {
    return DirectoryExists(absolutePath_);
}

std::string SafeFileSystem::GetPath(const IDirectory& relativeTo) const {
    // Worked out from the text alone: "/data/y" relative to "/data/x" is "../y".
    return absolutePath_.lexically_relative(relativeTo.absolutePath()).generic_string();
}

// Each path that callers pass as text is checked here, first for its characters, then as
// normalized text, then with links followed. The path must pass all three before an object is made
// for it.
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
    // A backslash is an ordinary name character on POSIX. Converting it before normalizing makes
    // "..\x" count as "../x" in the checks.
    std::replace(unified.begin(), unified.end(), '\\', '/');
    // With root "/data", "a/../../b" becomes "/b" and is refused. An absolute path replaces the
    // root when joined, so "/data/a" passes and "/other" does not.
    const fs::path combined = WithoutTrailingSeparator((root / unified).lexically_normal());
    if (!IsWithin(combined, root)) {
        throw refuse();
    }
    // A link below the root must not lead out of it.
    const fs::path realRoot = Resolved(root);
    // The root is resolved as well, since it may itself be reached through a link; a resolved path
    // would otherwise not match it.
    const fs::path realPath = Resolved(combined);
    if (realRoot.empty() || realPath.empty() || !IsWithin(realPath, realRoot)) {
        throw refuse();
    }
    // Returns the path as asked for, with its links unresolved, so it still compares as text with
    // the root.
    return combined;
}

std::string SafeFileSystem::ToRelativePath(const fs::path& directory, const fs::path& absolutePath) {
    const std::string& p = absolutePath.native();
    // Ending the prefix in a separator refuses both the directory itself and a neighbour such as
    // "/data2" for "/data".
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
    // Normalizing turns "a/.." into the directory itself, so the comparison below has to come
    // after it.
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
    // A path such as "a/.." leads back to this root, which is returned as a full file system with
    // the same settings.
    if (absolute == absolutePath_) {
        return std::make_shared<SafeFileSystem>(*this);
    }
    return std::make_shared<FileSystemDirectory>(*this, std::move(absolute));
}

void SafeFileSystem::DeleteDirectory(const fs::path& directory, bool recursive) const {
    auto notFound = [&]() { return FileNotFoundException("Could not find directory '" + directory.string() + "'."); };
    // The confinement root has no parent inside the confined area, so it is removed by its path.
    // Other directories are removed through their opened parent.
    if (directory == confinementRoot_) {
        // The root itself is trusted; what it holds is removed without following a link.
        std::error_code error;
        if (!fs::is_directory(directory, error)) {
            throw notFound();
        }
        if (recursive) {
            const ConfinedDirectory root = ConfinedDirectory::Open(confinementRoot_, {}, false);
            for (const auto& entry : fs::directory_iterator(directory, error)) {
                RemoveTree(root, entry.path().filename().string());
            }
        }
        // This removes only an empty directory, so a non-recursive call fails if it holds
        // anything. A false result without an error means it had already vanished, which also
        // throws.
        if (!fs::remove(directory, error) || error) {
            throw IOException("Cannot delete directory '" + directory.string() + "': " + error.message());
        }
        return;
    }
    const fs::path relative = BelowConfinementRoot(directory);
    std::optional<ConfinedDirectory> parent;
    try {
        // A missing parent is reported as the requested directory missing; other exceptions pass
        // through unchanged.
        parent.emplace(ConfinedDirectory::Open(confinementRoot_, relative.parent_path(), false));
    } catch (const FileNotFoundException&) {
        throw notFound();
    }
    const std::string name = relative.filename().string();
    struct stat info {};
    // A name that belongs to something other than a directory is reported as not found and left in
    // place.
    if (!parent->Stat(name, info) || !S_ISDIR(info.st_mode)) {
        throw notFound();
    }
    if (recursive) {
        RemoveTree(*parent, name);
    } else if (::unlinkat(parent->fd(), name.c_str(), AT_REMOVEDIR) != 0) {
        throw IOException("Cannot delete directory '" + directory.string() + "': " + std::strerror(errno));
    }
}

// The interface methods from here on apply the shared helpers to this system's own root.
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
    // The object outlives its directory: exists() answers false until the directory is created
    // again.
    DeleteDirectory(absolutePath_, recursive);
}

}  // namespace Zanvo::Common::Utility
