#include "common/utility/FileSystemFile.h"

#include "common/utility/Exceptions.h"
#include "common/utility/FileStream.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include <unistd.h>

namespace Zanvo::Common::Utility {

namespace fs = std::filesystem;

namespace {

fs::path Side(const fs::path& path, const char* suffix) {
    return fs::path(path.native() + suffix);
}

bool Exists(const fs::path& path) {
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

void Rename(const fs::path& from, const fs::path& to) {
    if (std::rename(from.c_str(), to.c_str()) != 0) {
        throw IOException("Cannot move '" + from.string() + "' to '" + to.string() + "': " + std::strerror(errno));
    }
}

void Remove(const fs::path& path) {
    std::error_code error;
    fs::remove(path, error);
    if (error) {
        throw IOException("Cannot delete '" + path.string() + "': " + error.message());
    }
}

void RemoveQuietly(const fs::path& path) noexcept {
    std::error_code error;
    fs::remove(path, error);
}

void CreateParents(const fs::path& path) {
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    if (error) {
        throw IOException("Cannot create directory '" + path.parent_path().string() + "': " + error.message());
    }
}

const FileSystemFile& SameKind(const IFile& destination) {
    const auto* file = dynamic_cast<const FileSystemFile*>(&destination);
    if (file == nullptr) {
        throw ArgumentException("The destination is not a file of a safe file system.", "destination");
    }
    return *file;
}

}  // namespace

bool FileSystemFile::exists() const {
    std::error_code error;
    return fs::is_regular_file(absolutePath_, error);
}

std::int64_t FileSystemFile::GetSize() const {
    std::error_code error;
    const auto size = fs::file_size(absolutePath_, error);
    if (error) {
        throw FileNotFoundException("Could not find file '" + absolutePath_.string() + "'.");
    }
    return static_cast<std::int64_t>(size);
}

void FileSystemFile::Delete() {
    Remove(absolutePath_);
}

void FileSystemFile::CopyTo(const IFile& destination, bool overwrite) {
    const FileSystemFile& target = SameKind(destination);
    if (!exists()) {
        throw FileNotFoundException("Could not find file '" + absolutePath_.string() + "'.");
    }
    CreateParents(target.absolutePath_);
    std::error_code error;
    fs::copy_file(absolutePath_, target.absolutePath_,
                  overwrite ? fs::copy_options::overwrite_existing : fs::copy_options::none, error);
    if (error) {
        throw IOException("Cannot copy '" + absolutePath_.string() + "' to '" + target.absolutePath_.string() +
                          "': " + error.message());
    }
}

void FileSystemFile::MoveTo(const IFile& destination) {
    const FileSystemFile& target = SameKind(destination);
    if (!exists()) {
        throw FileNotFoundException("Could not find file '" + absolutePath_.string() + "'.");
    }
    if (Exists(target.absolutePath_)) {
        throw IOException("Cannot move '" + absolutePath_.string() + "': '" + target.absolutePath_.string() +
                          "' already exists.");
    }
    CreateParents(target.absolutePath_);
    Rename(absolutePath_, target.absolutePath_);
}

std::unique_ptr<Stream> FileSystemFile::OpenRead() {
    return std::make_unique<FileStream>(absolutePath_, FileMode::Open, FileAccess::Read);
}

std::unique_ptr<Stream> FileSystemFile::OpenWrite(bool replaceExisting) {
    CreateParents(absolutePath_);
    return std::make_unique<FileStream>(absolutePath_, replaceExisting ? FileMode::Create : FileMode::CreateNew,
                                        FileAccess::Write);
}

bool FileSystemFile::Verifies(const fs::path& path) const {
    try {
        FileStream input(path, FileMode::Open, FileAccess::Read);
        StreamExtensions::ReadTamperProofData(input, ReadDataFunc([](Stream&) {}), fileSystem_.salt());
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// An older save may have moved F aside and died before putting the new one in place.
void FileSystemFile::RestoreMovedAside() const {
    const fs::path aside = Side(absolutePath_, ".bak.temp");
    if (!Exists(absolutePath_) && Exists(aside) && Verifies(aside)) {
        Rename(aside, absolutePath_);
        FileStream::SyncDirectory(absolutePath_.parent_path());
    }
}

void FileSystemFile::Save(const WriteDataFunc& writeDataFunc) {
    if (!writeDataFunc) {
        throw ArgumentNullException("writeDataFunc");
    }
    const fs::path temp = Side(absolutePath_, ".temp");
    CreateParents(absolutePath_);
    RestoreMovedAside();
    try {
        // A link left in the temporary file's place is removed, not written through.
        Remove(temp);
        FileStream output(temp, FileMode::CreateNew, FileAccess::Write);
        StreamExtensions::WriteTamperProofData(output, writeDataFunc, fileSystem_.salt());
        // Without this a power cut after the rename can leave F empty or holding the zeroed header.
        output.FlushToDisk();
        output.Close();
        // Only a good F may push the oldest backup out; a torn or tampered one is simply replaced.
        if (fileSystem_.backups() > 0 && Exists(absolutePath_) && Verifies(absolutePath_)) {
            Backup(absolutePath_, 0, true);
        }
        Rename(temp, absolutePath_);
        FileStream::SyncDirectory(absolutePath_.parent_path());
    } catch (...) {
        RemoveQuietly(temp);
        throw;
    }
    RemoveQuietly(Side(absolutePath_, ".bak.temp"));
}

// Shifts `path` into its backup chain. At the top (F itself) the first backup is a hard link, so
// F never disappears while its replacement is renamed over it.
void FileSystemFile::Backup(const fs::path& path, int level, bool keepPath) const {
    if (level >= fileSystem_.backups()) {
        Remove(path);
        return;
    }
    const fs::path backup = Side(path, ".bak");
    if (Exists(backup)) {
        Backup(backup, level + 1, false);
    }
    if (keepPath && ::link(path.c_str(), backup.c_str()) == 0) {
        return;
    }
    Rename(path, backup);
}

void FileSystemFile::Load(const ReadDataFunc& readDataFunc) {
    if (!readDataFunc) {
        throw ArgumentNullException("readDataFunc");
    }
    RestoreMovedAside();
    FileStream input(absolutePath_, FileMode::Open, FileAccess::Read);
    StreamExtensions::ReadTamperProofData(input, readDataFunc, fileSystem_.salt());
}

bool FileSystemFile::Revert() {
    const bool reverted = Revert(absolutePath_, 0);
    if (reverted) {
        FileStream::SyncDirectory(absolutePath_.parent_path());
    }
    return reverted;
}

bool FileSystemFile::Revert(const fs::path& path, int level) const {
    const fs::path backup = Side(path, ".bak");
    const fs::path movedBackup = Side(backup, ".baktmp");
    if (!Exists(backup)) {
        // A revert that died after moving the backup aside left it here.
        if (!Exists(movedBackup)) {
            return false;
        }
        Rename(movedBackup, backup);
    }
    bool movedAside = false;
    bool olderRestored = false;
    try {
        RemoveQuietly(movedBackup);
        Rename(backup, movedBackup);
        movedAside = true;
        olderRestored = Revert(backup, level + 1);
        // One rename replaces the current content, so `path` is never missing on the way.
        Rename(movedBackup, path);
        return true;
    } catch (...) {
        try {
            if (olderRestored) {
                Backup(backup, level + 1, false);
            }
            if (movedAside) {
                Rename(movedBackup, backup);
            }
        } catch (...) {
            // The original error is the one worth reporting.
        }
        throw;
    }
}

}  // namespace Zanvo::Common::Utility
