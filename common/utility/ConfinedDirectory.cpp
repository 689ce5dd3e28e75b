/*
 * Opens a directory below a root while keeping path resolution inside that root. Open walks the
 * path one component at a time from descriptor to descriptor, resolving symbolic links itself, and
 * refuses a step that would climb out. The resulting object owns the final descriptor, and its
 * other methods work on entries relative to it, without following a link in the entry's place. A
 * later rename of a parent directory therefore does not redirect them.
 */
#include "common/utility/ConfinedDirectory.h"

#include "common/utility/Exceptions.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace Zanvo::Common::Utility {

namespace fs = std::filesystem;

namespace {

// As the kernel allows when it resolves a path.
constexpr int MAX_LINKS = 40;

// Sole owner of a descriptor, closed on destruction; -1 means none. Open relies on it to close the
// levels it has walked when it throws.
class UniqueFd {
public:
    explicit UniqueFd(int fd) : fd_(fd) {}
    UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        // Swapping leaves the old descriptor to the other object's destructor, so it is still
        // closed exactly once.
        std::swap(fd_, other.fd_);
        return *this;
    }
    ~UniqueFd() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

std::string Describe(const char* what, const fs::path& path, int error) {
    return std::string(what) + " '" + path.string() + "': " + std::strerror(error);
}

// The components of `path` below `root`, compared whole; false when it does not lie there.
bool ComponentsBelow(const fs::path& path, const fs::path& root, std::vector<std::string>& below) {
    // Whole components matter: below "/data/app", "/data/app/x" gives "x", while "/data/app2" does
    // not match although the text starts alike.
    auto p = path.begin();
    for (auto r = root.begin(); r != root.end(); ++r, ++p) {
        if (p == path.end() || *p != *r) {
            return false;
        }
    }
    for (; p != path.end(); ++p) {
        below.push_back(p->string());
    }
    return true;
}

// The next component is taken from the back, so parts go in last first: "a/b" is stored as b, a.
void PushInReverse(std::vector<std::string>& pending, const std::vector<std::string>& parts) {
    pending.insert(pending.end(), parts.rbegin(), parts.rend());
}

}  // namespace

ConfinedDirectory ConfinedDirectory::Open(const fs::path& root, const fs::path& relative, bool create) {
    const fs::path full = relative.empty() ? root : root / relative;
    auto missing = [&]() { return FileNotFoundException("Could not find a part of the path '" + full.string() + "'."); };
    auto escape = [&]() {
        return IOException("Refused '" + full.string() + "': a symbolic link leads out of '" + root.string() + "'");
    };
    if (create) {
        std::error_code error;
        // A failure is not raised here; the open below reports a root that cannot be used.
        fs::create_directories(root, error);
    }
    int rootFd;
    do {
        // The root itself may be a link and is followed; only what lies below it is confined.
        rootFd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } while (rootFd < 0 && errno == EINTR);
    if (rootFd < 0) {
        if (errno == ENOENT) {
            throw missing();
        }
        throw IOException(Describe("Cannot open directory", root, errno));
    }
    // One open descriptor per level, with the root at the bottom; it is never empty during the
    // walk.
    std::vector<UniqueFd> stack;
    stack.emplace_back(rootFd);

    std::vector<std::string> pending;
    {
        std::vector<std::string> parts;
        for (const fs::path& part : relative) {
            parts.push_back(part.string());
        }
        PushInReverse(pending, parts);
    }
    fs::path realRoot;
    int links = 0;
    while (!pending.empty()) {
        const std::string part = pending.back();
        pending.pop_back();
        // Skipping "/" makes a leading slash start at the root of this walk, not at the file
        // system's.
        if (part.empty() || part == "." || part == "/") {
            continue;
        }
        if (part == "..") {
            if (stack.size() == 1) {
                throw escape();
            }
            // Going up returns to the descriptor the walk came through instead of asking the
            // kernel for "..", which could lead elsewhere if the directory had been moved.
            stack.pop_back();
            continue;
        }
        const int parent = stack.back().get();
        const int fd = ::openat(parent, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0) {
            stack.emplace_back(fd);
            continue;
        }
        const int error = errno;
        if (error == EINTR) {
            pending.push_back(part);
            continue;
        }
        if (error == ENOENT) {
            if (!create) {
                throw missing();
            }
            // EEXIST means something else created the entry first. Either way the component is
            // queued again, so it passes through the same no-follow open as an existing one.
            if (::mkdirat(parent, part.c_str(), 0755) != 0 && errno != EEXIST) {
                throw IOException(Describe("Cannot create directory", full, errno));
            }
            pending.push_back(part);
            continue;
        }
        // With these flags a link can fail as ELOOP or ENOTDIR, and a plain file as ENOTDIR, so
        // the entry's type is looked up next.
        if (error != ELOOP && error != ENOTDIR) {
            throw IOException(Describe("Cannot open directory", full, error));
        }
        // A link: its target is resolved here, step by step like the rest, instead of by the
        // kernel, which would follow it wherever it leads.
        struct stat info {};
        if (::fstatat(parent, part.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT) {
                pending.push_back(part);  // removed meanwhile: look again
                continue;
            }
            throw IOException(Describe("Cannot open directory", full, errno));
        }
        if (!S_ISLNK(info.st_mode)) {
            throw IOException(Describe("Cannot open directory", full, ENOTDIR));
        }
        // Bounds the walk when links point at each other; the count covers the whole path, not one
        // component.
        if (++links > MAX_LINKS) {
            throw escape();
        }
        // The extra byte exposes truncation: a size of 300 gives a 301-byte buffer, and a result
        // that fills it means the link grew since it was examined.
        std::vector<char> target(static_cast<std::size_t>(std::max<off_t>(info.st_size, 255)) + 1);
        const ssize_t length = ::readlinkat(parent, part.c_str(), target.data(), target.size());
        if (length < 0 || static_cast<std::size_t>(length) >= target.size()) {
            pending.push_back(part);  // replaced meanwhile: look again
            continue;
        }
        const fs::path linked(std::string(target.data(), static_cast<std::size_t>(length)));
        std::vector<std::string> parts;
        if (linked.is_absolute()) {
            // Resolved only once, when the first absolute link turns up, since such targets are
            // compared with the root's real path.
            if (realRoot.empty()) {
                std::error_code canonicalError;
                realRoot = fs::canonical(root, canonicalError);
                if (canonicalError) {
                    throw IOException(Describe("Cannot open directory", root, canonicalError.value()));
                }
            }
            if (!ComponentsBelow(linked, realRoot, parts)) {
                throw escape();
            }
            // An absolute target restarts at the root, so the deeper levels are closed and its
            // remaining components are walked from there. A relative target continues from the
            // link's own directory.
            stack.erase(stack.begin() + 1, stack.end());
        } else {
            for (const fs::path& p : linked) {
                parts.push_back(p.string());
            }
        }
        PushInReverse(pending, parts);
    }
    // Hands over the last descriptor; the levels above it close as the stack is destroyed.
    return ConfinedDirectory(stack.back().release(), full);
}

ConfinedDirectory::ConfinedDirectory(ConfinedDirectory&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {}

ConfinedDirectory& ConfinedDirectory::operator=(ConfinedDirectory&& other) noexcept {
    std::swap(fd_, other.fd_);
    std::swap(path_, other.path_);
    return *this;
}

ConfinedDirectory::~ConfinedDirectory() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

bool ConfinedDirectory::Stat(const std::string& name, struct stat& info) const {
    return ::fstatat(fd_, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
}

bool ConfinedDirectory::IsRegularFile(const std::string& name) const {
    struct stat info {};
    // A link to a regular file answers false, as does an entry that cannot be examined.
    return Stat(name, info) && S_ISREG(info.st_mode);
}

int ConfinedDirectory::OpenEntry(const std::string& name, int flags, mode_t mode) const {
    int fd;
    do {
        // Returns -1 with errno set for the caller to interpret. `mode` matters only when the
        // flags create a file.
        fd = ::openat(fd_, name.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

ConfinedDirectory ConfinedDirectory::Child(const std::string& name) const {
    // Takes a single entry name: O_NOFOLLOW guards only the last component, so a name with slashes
    // would bypass the stepwise walk in Open.
    const int fd = OpenEntry(name, O_RDONLY | O_DIRECTORY);
    if (fd < 0) {
        if (errno == ENOENT) {
            throw FileNotFoundException("Could not find directory '" + (path_ / name).string() + "'.");
        }
        throw IOException(Describe("Cannot open directory", path_ / name, errno));
    }
    return ConfinedDirectory(fd, path_ / name);
}

void ConfinedDirectory::Sync() const {
    // Flushing the directory makes created, renamed or removed entries durable. EINVAL is
    // tolerated because some file systems do not support it on directories.
    if (::fsync(fd_) != 0 && errno != EINVAL) {
        throw IOException(Describe("Cannot flush directory", path_, errno));
    }
}

}  // namespace Zanvo::Common::Utility
