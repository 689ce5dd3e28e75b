/*
 * Reads, writes, copies and moves one file below a confinement root, and keeps a chain of older
 * versions beside it. Public operations turn the path into an opened directory plus a bare name,
 * then act relative to that directory's descriptor. Save writes a verified format to F.temp,
 * shifts the current F into the backup chain and renames the new content over it; Load reads that
 * format back, and Revert walks the chain the other way. Save and Load first put back an F that
 * was left moved aside. The steps are ordered so that an interruption leaves something a later
 * call can pick up.
 */
#include "common/utility/FileSystemFile.h"

#include "common/utility/ConfinedDirectory.h"
#include "common/utility/Exceptions.h"
#include "common/utility/FileStream.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Zanvo::Common::Utility {

namespace fs = std::filesystem;

namespace {

// Where a file of the system is: its directory, opened beneath the root, and its name there.
// Side files share the directory, so one walk serves a whole save, load or revert.
struct Place {
    ConfinedDirectory directory;
    std::string name;
};

// Splits the path into directory and name: for "a/b/save.dat" below the root, "a/b" is opened and
// "save.dat" kept. Callers that are about to write pass `create` as true; those that only look
// pass false and handle the exception for a directory that isn't there.
Place PlaceOf(const SafeFileSystem& system, const fs::path& absolutePath, bool create) {
    const fs::path relative = system.BelowConfinementRoot(absolutePath);
    return Place{ConfinedDirectory::Open(system.confinementRoot(), relative.parent_path(), create),
                 relative.filename().string()};
}

// True for an entry of whatever kind, so a directory also counts as occupying the name. Use
// IsRegularFile where the content matters.
bool Exists(const ConfinedDirectory& directory, const std::string& name) {
    struct stat info {};
    return directory.Stat(name, info);
}

void Rename(const ConfinedDirectory& directory, const std::string& from, const std::string& to) {
    if (::renameat(directory.fd(), from.c_str(), directory.fd(), to.c_str()) != 0) {
        throw IOException("Cannot move '" + (directory.path() / from).string() + "' to '" +
                          (directory.path() / to).string() + "': " + std::strerror(errno));
    }
}

void Remove(const ConfinedDirectory& directory, const std::string& name) {
    // A name that is already gone counts as deleted, so callers needn't check first.
    if (::unlinkat(directory.fd(), name.c_str(), 0) != 0 && errno != ENOENT) {
        throw IOException("Cannot delete '" + (directory.path() / name).string() + "': " + std::strerror(errno));
    }
}

// For cleanup while another error is on its way: it reports nothing and so can't replace that
// error.
void RemoveQuietly(const ConfinedDirectory& directory, const std::string& name) noexcept {
    ::unlinkat(directory.fd(), name.c_str(), 0);
}

// A side file about to take F's place must be a file of its own: a link there would make F lead
// wherever it points.
void RequireRegularFile(const ConfinedDirectory& directory, const std::string& name) {
    if (!directory.IsRegularFile(name)) {
        throw IOException("Refused '" + (directory.path() / name).string() + "': it is not a regular file");
    }
}

const FileSystemFile& SameKind(const IFile& destination) {
    // Copy and move need the target's own file system and path, which IFile doesn't offer, so
    // another implementation of IFile is refused.
    const auto* file = dynamic_cast<const FileSystemFile*>(&destination);
    if (file == nullptr) {
        throw ArgumentException("The destination is not a file of a safe file system.", "destination");
    }
    return *file;
}

}  // namespace

bool FileSystemFile::exists() const {
    try {
        const Place place = PlaceOf(fileSystem_, absolutePath_, false);
        // Anything but a regular file, such as a directory, counts as not existing, and so does a
        // path whose directory can't be opened.
        return place.directory.IsRegularFile(place.name);
    } catch (const IOException&) {
        return false;
    }
}

std::int64_t FileSystemFile::GetSize() const {
    try {
        const Place place = PlaceOf(fileSystem_, absolutePath_, false);
        struct stat info {};
        if (place.directory.Stat(place.name, info) && S_ISREG(info.st_mode)) {
            return static_cast<std::int64_t>(info.st_size);
        }
    } catch (const IOException&) {
    }
    // Reached both when the entry is missing or not a regular file and when opening its directory
    // failed, so callers see a single kind of error.
    throw FileNotFoundException("Could not find file '" + absolutePath_.string() + "'.");
}

void FileSystemFile::Delete() {
    try {
        const Place place = PlaceOf(fileSystem_, absolutePath_, false);
        Remove(place.directory, place.name);
    } catch (const FileNotFoundException&) {
        // Nothing to delete.
    }
}

void FileSystemFile::CopyTo(const IFile& destination, bool overwrite) {
    const FileSystemFile& target = SameKind(destination);
    if (!exists()) {
        throw FileNotFoundException("Could not find file '" + absolutePath_.string() + "'.");
    }
    // Takes the error number as an argument so that it is read before the message is built, since
    // building the strings may change errno.
    auto fail = [&](int error) {
        return IOException("Cannot copy '" + absolutePath_.string() + "' to '" + target.absolutePath_.string() +
                           "': " + std::strerror(error));
    };
    const Place from = PlaceOf(fileSystem_, absolutePath_, false);
    const Place to = PlaceOf(target.fileSystem_, target.absolutePath_, true);
    FileStream input(from.directory, from.name, FileMode::Open, FileAccess::Read);
    // Without `overwrite`, O_EXCL makes creation itself fail when the name is taken, so no
    // separate check can go stale in between. With it, old content is cut to zero length first,
    // and a copy that fails later leaves a partial target.
    const int fd = to.directory.OpenEntry(to.name, O_WRONLY | O_CREAT | (overwrite ? O_TRUNC : O_EXCL));
    if (fd < 0) {
        throw fail(errno);
    }
    std::vector<std::uint8_t> buffer(64 * 1024);
    int error = 0;
    while (error == 0) {
        const std::size_t got = input.Read(buffer);
        if (got == 0) {
            break;
        }
        for (std::size_t done = 0; done < got && error == 0;) {
            // write may accept less than asked: of 65536 bytes it might take 40000, and the next
            // round then sends the remaining 25536 from offset 40000. An interrupted call moves
            // nothing and is repeated.
            const ssize_t written = ::write(fd, buffer.data() + done, got - done);
            if (written < 0 && errno != EINTR) {
                error = errno;
            } else if (written > 0) {
                done += static_cast<std::size_t>(written);
            }
        }
    }
    // Some file systems report a failed write only on close, so its result counts too, unless an
    // earlier error is already held.
    if (::close(fd) != 0 && error == 0 && errno != EINTR) {
        error = errno;
    }
    if (error != 0) {
        throw fail(error);
    }
}

void FileSystemFile::MoveTo(const IFile& destination) {
    const FileSystemFile& target = SameKind(destination);
    if (!exists()) {
        throw FileNotFoundException("Could not find file '" + absolutePath_.string() + "'.");
    }
    const Place from = PlaceOf(fileSystem_, absolutePath_, false);
    const Place to = PlaceOf(target.fileSystem_, target.absolutePath_, true);
    // renameat silently replaces an existing target, so an occupied name has to be refused
    // beforehand.
    if (Exists(to.directory, to.name)) {
        throw IOException("Cannot move '" + absolutePath_.string() + "': '" + target.absolutePath_.string() +
                          "' already exists.");
    }
    // exists() did its own walk to the directory; this checks the entry in the very directory the
    // rename is going to use.
    RequireRegularFile(from.directory, from.name);
    if (::renameat(from.directory.fd(), from.name.c_str(), to.directory.fd(), to.name.c_str()) != 0) {
        throw IOException("Cannot move '" + absolutePath_.string() + "' to '" + target.absolutePath_.string() +
                          "': " + std::strerror(errno));
    }
}

std::unique_ptr<Stream> FileSystemFile::OpenRead() {
    std::optional<Place> place;
    try {
        place.emplace(PlaceOf(fileSystem_, absolutePath_, false));
    } catch (const FileNotFoundException&) {
        // The walk's error concerns the directory; callers get one that names the file they asked
        // for.
        throw FileNotFoundException("Could not find file '" + absolutePath_.string() + "'.");
    }
    return std::make_unique<FileStream>(place->directory, place->name, FileMode::Open, FileAccess::Read);
}

std::unique_ptr<Stream> FileSystemFile::OpenWrite(bool replaceExisting) {
    // Missing parent directories are created here, unlike in OpenRead. Without `replaceExisting`,
    // CreateNew is used in place of Create.
    const Place place = PlaceOf(fileSystem_, absolutePath_, true);
    return std::make_unique<FileStream>(place.directory, place.name,
                                        replaceExisting ? FileMode::Create : FileMode::CreateNew, FileAccess::Write);
}

bool FileSystemFile::Verifies(const ConfinedDirectory& directory, const std::string& name) const {
    try {
        FileStream input(directory, name, FileMode::Open, FileAccess::Read);
        // The reader callback ignores the payload, since only the outcome matters: returning
        // normally means the data passed, and an exception of whatever sort means it didn't.
        StreamExtensions::ReadTamperProofData(input, ReadDataFunc([](Stream&) {}), fileSystem_.salt());
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// An older save may have moved F aside and died before putting the new one in place.
void FileSystemFile::RestoreMovedAside(const ConfinedDirectory& directory, const std::string& name) const {
    const std::string aside = name + ".bak.temp";
    struct stat info {};
    // The aside copy is used only if F is missing and the copy verifies. An F that is present,
    // even a damaged one, is never replaced here.
    if (!directory.Stat(name, info) && directory.IsRegularFile(aside) && Verifies(directory, aside)) {
        if (::renameat(directory.fd(), aside.c_str(), directory.fd(), name.c_str()) != 0) {
            throw IOException("Cannot move '" + (directory.path() / aside).string() + "' to '" +
                              (directory.path() / name).string() + "': " + std::strerror(errno));
        }
        directory.Sync();
    }
}

void FileSystemFile::Save(const WriteDataFunc& writeDataFunc) {
    if (!writeDataFunc) {
        throw ArgumentNullException("writeDataFunc");
    }
    const Place place = PlaceOf(fileSystem_, absolutePath_, true);
    const std::string temp = place.name + ".temp";
    // Must come before the backup step, so that a recovered F joins the chain like any other
    // current version.
    RestoreMovedAside(place.directory, place.name);
    try {
        // A link left in the temporary file's place is removed, not written through.
        Remove(place.directory, temp);
        FileStream output(place.directory, temp, FileMode::CreateNew, FileAccess::Write);
        StreamExtensions::WriteTamperProofData(output, writeDataFunc, fileSystem_.salt());
        // Without this a power cut after the rename can leave F empty or holding the zeroed header.
        output.FlushToDisk();
        // Closed before the rename, so that an error from closing still stops the save while F is
        // untouched.
        output.Close();
        // Only a good F may push the oldest backup out; a torn or tampered one is simply replaced.
        if (fileSystem_.backups() > 0 && Exists(place.directory, place.name) && Verifies(place.directory, place.name)) {
            Backup(place.directory, place.name, 0, true);
        }
        // The switch itself: the name leads to the old content before this and to the complete new
        // content after it.
        Rename(place.directory, temp, place.name);
        place.directory.Sync();
    } catch (...) {
        RemoveQuietly(place.directory, temp);
        throw;
    }
    // Removed only after the new F is in place, because until then it may be the last good copy.
    RemoveQuietly(place.directory, place.name + ".bak.temp");
}

// Shifts `name` into its backup chain. At the top (F itself) the first backup is a hard link, so
// F never disappears while its replacement is renamed over it.
void FileSystemFile::Backup(const ConfinedDirectory& directory, const std::string& name, int level,
                            bool keepPath) const {
    // `level` is the place of `name` in the chain. With two backups, F is level 0, F.bak level 1
    // and F.bak.bak level 2, so F.bak.bak is deleted to make room. With zero backups, F itself
    // would be deleted, which is why Save doesn't call this then.
    if (level >= fileSystem_.backups()) {
        Remove(directory, name);
        return;
    }
    const std::string backup = name + ".bak";
    if (Exists(directory, backup)) {
        // The older backup moves first, since linkat fails on an occupied name and a rename would
        // overwrite it.
        Backup(directory, backup, level + 1, false);
    }
    // Where a hard link can't be made, the rename below does the job, and the name is then missing
    // until the caller puts new content there.
    if (keepPath && ::linkat(directory.fd(), name.c_str(), directory.fd(), backup.c_str(), 0) == 0) {
        return;
    }
    Rename(directory, name, backup);
}

void FileSystemFile::Load(const ReadDataFunc& readDataFunc) {
    if (!readDataFunc) {
        throw ArgumentNullException("readDataFunc");
    }
    std::optional<Place> place;
    try {
        place.emplace(PlaceOf(fileSystem_, absolutePath_, false));
    } catch (const FileNotFoundException&) {
        throw FileNotFoundException("Could not find file '" + absolutePath_.string() + "'.");
    }
    RestoreMovedAside(place->directory, place->name);
    FileStream input(place->directory, place->name, FileMode::Open, FileAccess::Read);
    StreamExtensions::ReadTamperProofData(input, readDataFunc, fileSystem_.salt());
}

bool FileSystemFile::Revert() {
    std::optional<Place> place;
    try {
        place.emplace(PlaceOf(fileSystem_, absolutePath_, false));
    } catch (const FileNotFoundException&) {
        return false;
    }
    const bool reverted = Revert(place->directory, place->name, 0);
    // One sync at the top covers the renames of all levels, as they happen in the same directory.
    if (reverted) {
        place->directory.Sync();
    }
    return reverted;
}

// Moves each backup one step up. With F.bak and F.bak.bak present, F.bak goes to F.bak.baktmp, the
// nested call turns F.bak.bak into F.bak, and F.bak.baktmp then replaces F. The recursion ends at
// the first level without a backup, whatever number is configured. False means there was nothing
// to revert to.
bool FileSystemFile::Revert(const ConfinedDirectory& directory, const std::string& name, int level) const {
    const std::string backup = name + ".bak";
    const std::string movedBackup = backup + ".baktmp";
    if (!Exists(directory, backup)) {
        // A revert that died after moving the backup aside left it here.
        if (!Exists(directory, movedBackup)) {
            return false;
        }
        RequireRegularFile(directory, movedBackup);
        Rename(directory, movedBackup, backup);
    }
    RequireRegularFile(directory, backup);
    bool movedAside = false;
    bool olderRestored = false;
    try {
        // With the real backup present, a leftover under the temporary name is stale and may go.
        RemoveQuietly(directory, movedBackup);
        Rename(directory, backup, movedBackup);
        movedAside = true;
        olderRestored = Revert(directory, backup, level + 1);
        // One rename replaces the current content, so `name` is never missing on the way.
        Rename(directory, movedBackup, name);
        return true;
    } catch (...) {
        try {
            // Undoes the steps in reverse: the older backup is pushed back down first, which frees
            // the name `backup` for the one that was moved aside.
            if (olderRestored) {
                Backup(directory, backup, level + 1, false);
            }
            if (movedAside) {
                Rename(directory, movedBackup, backup);
            }
        } catch (...) {
            // The original error is the one worth reporting.
        }
        throw;
    }
}

}  // namespace Zanvo::Common::Utility
