#pragma once

#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace Zanvo::Common::Utility {

// An open directory at or below a root, reached one component at a time from a descriptor of
// the root, so that a link, also one planted or swapped in while the directory is in use,
// cannot lead out of the root. Links are followed only while they stay below it. Entries are
// then used through the descriptor (openat and its kin, never following a link at the last
// step), so what was checked is what is used.
class ConfinedDirectory {
public:
    // The directory `relative` (no ".." above the root) below `root`; missing directories are
    // made when `create` is set. The root itself is trusted and may be reached through links.
    // FileNotFoundException when a part is missing, IOException when the path leads out of
    // the root or is no directory.
    static ConfinedDirectory Open(const std::filesystem::path& root, const std::filesystem::path& relative, bool create);

    ConfinedDirectory(ConfinedDirectory&& other) noexcept;
    ConfinedDirectory& operator=(ConfinedDirectory&& other) noexcept;
    ConfinedDirectory(const ConfinedDirectory&) = delete;
    ConfinedDirectory& operator=(const ConfinedDirectory&) = delete;
    ~ConfinedDirectory();

    int fd() const { return fd_; }
    const std::filesystem::path& path() const { return path_; }

    // The entry's status without following a link; false when there is none.
    bool Stat(const std::string& name, struct stat& info) const;
    bool IsRegularFile(const std::string& name) const;
    // Opens an entry with open(2) flags; O_NOFOLLOW is always added. -1 with errno on failure.
    int OpenEntry(const std::string& name, int flags, mode_t mode = 0644) const;
    // A child directory, which must be a real directory (not a link).
    ConfinedDirectory Child(const std::string& name) const;
    // Makes a directory entry change durable.
    void Sync() const;

private:
    ConfinedDirectory(int fd, std::filesystem::path path) : fd_(fd), path_(std::move(path)) {}

    int fd_ = -1;
    std::filesystem::path path_;
};

}  // namespace Zanvo::Common::Utility
