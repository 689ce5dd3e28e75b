/*
 * Buffers reads and writes over one file descriptor. A single buffer serves both directions, so it
 * holds either unread input or unwritten output, not both: Read flushes pending output first, and
 * Write gives back unread input first. The descriptor's own position is tracked in filePosition_,
 * and the logical position is worked out from it and the buffer. Failures of system calls become
 * IOException with the path and the system's message, and bytes reach the disk for certain after
 * FlushToDisk.
 */
#include "common/utility/FileStream.h"

#include "common/utility/ConfinedDirectory.h"
#include "common/utility/Exceptions.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Zanvo::Common::Utility {

namespace {

// Shared by all streams of the process; a negative value means no limit.
std::atomic<std::int64_t> writeLimit{-1};

std::string Describe(const char* what, const std::filesystem::path& path, int error) {
    return std::string(what) + " '" + path.string() + "': " + std::strerror(error);
}

}  // namespace

void FileStream::SetWriteLimitForTesting(std::int64_t bytes) {
    writeLimit.store(bytes);
}

FileStream::FileStream(const std::filesystem::path& path, FileMode mode, FileAccess access)
    : path_(path), access_(access) {
    Open(AT_FDCWD, path.c_str(), mode, 0);
}

FileStream::FileStream(const ConfinedDirectory& directory, const std::string& name, FileMode mode, FileAccess access)
    : path_(directory.path() / name), access_(access) {
    // O_NOFOLLOW makes the open fail when the last component is a link.
    Open(directory.fd(), name.c_str(), mode, O_NOFOLLOW);
}

void FileStream::Open(int directoryFd, const char* name, FileMode mode, int extraFlags) {
    int flags = O_CLOEXEC | extraFlags;
    switch (access_) {
        case FileAccess::Read: flags |= O_RDONLY; break;
        case FileAccess::Write: flags |= O_WRONLY; break;
        case FileAccess::ReadWrite: flags |= O_RDWR; break;
    }
    switch (mode) {
        case FileMode::Open: break;
        case FileMode::Create: flags |= O_CREAT | O_TRUNC; break;
        case FileMode::CreateNew: flags |= O_CREAT | O_EXCL; break;
    }
    do {
        fd_ = ::openat(directoryFd, name, flags, 0644);
    } while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0) {
        // Saved at once, because building the message may change errno.
        const int error = errno;
        // With the creating modes ENOENT points at a missing directory, not a missing file, so
        // those fall through to the general error.
        if (error == ENOENT && mode == FileMode::Open) {
            throw FileNotFoundException("Could not find file '" + path_.string() + "'.");
        }
        throw IOException(Describe("Cannot open", path_, error));
    }
}

FileStream::~FileStream() {
    try {
        Close();
    } catch (...) {
        // Errors of an implicit close have nowhere to go; callers that care call Close().
    }
}

// Called ahead of CanRead and CanWrite, which are also false on a closed stream and would lead to
// the wrong exception.
void FileStream::CheckOpen() const {
    if (fd_ < 0) {
        throw ObjectDisposedException();
    }
}

void FileStream::Fail(const char* what, int error) const {
    throw IOException(Describe(what, path_, error));
}

// Moves the descriptor back to the logical position, so the next write or seek starts where the
// reader stopped. With 65536 bytes buffered and 10 consumed, it steps back 65526.
void FileStream::DiscardReadBuffer() {
    if (readPosition_ < readLength_) {
        // The descriptor is ahead of the logical position by the unread buffered bytes.
        const auto back = static_cast<off_t>(readLength_ - readPosition_);
        if (::lseek(fd_, -back, SEEK_CUR) < 0) {
            Fail("Cannot seek in", errno);
        }
        filePosition_ -= back;
    }
    readPosition_ = readLength_ = 0;
}

// May return fewer bytes than asked: with 10 left in the buffer, a request for 100 yields 10. Zero
// for a non-empty request means the end of the file.
std::size_t FileStream::Read(std::span<std::uint8_t> buffer) {
    CheckOpen();
    if (!CanRead()) {
        throw NotSupportedException("Stream does not support reading.");
    }
    if (buffer.empty()) {
        return 0;
    }
    FlushWriteBuffer();
    if (readPosition_ == readLength_) {
        readPosition_ = readLength_ = 0;
        // A request at least as large as the buffer is read straight into the caller's memory,
        // which saves a copy.
        std::uint8_t* target = buffer.size() >= buffer_.size() ? buffer.data() : buffer_.data();
        const std::size_t capacity = buffer.size() >= buffer_.size() ? buffer.size() : buffer_.size();
        ssize_t got;
        do {
            got = ::read(fd_, target, capacity);
        } while (got < 0 && errno == EINTR);
        if (got < 0) {
            Fail("Cannot read", errno);
        }
        filePosition_ += got;
        if (target == buffer.data()) {
            return static_cast<std::size_t>(got);
        }
        readLength_ = static_cast<std::size_t>(got);
    }
    const std::size_t count = std::min(buffer.size(), readLength_ - readPosition_);
    std::memcpy(buffer.data(), buffer_.data() + readPosition_, count);
    readPosition_ += count;
    return count;
}

// Writes past the buffer. Under a test limit of 100, a write of 150 puts out 100 bytes, then fails
// as a full disk would with 50 left over.
void FileStream::WriteRaw(const std::uint8_t* data, std::size_t count) {
    std::size_t allowed = count;
    const std::int64_t limit = writeLimit.load();
    if (limit >= 0) {
        allowed = std::min<std::size_t>(count, static_cast<std::size_t>(limit));
        writeLimit.store(limit - static_cast<std::int64_t>(allowed));
    }
    while (allowed > 0) {
        // The system may accept part of the data, so the loop goes on with the rest.
        const ssize_t written = ::write(fd_, data, allowed);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            Fail("Cannot write", errno);
        }
        data += written;
        allowed -= static_cast<std::size_t>(written);
        count -= static_cast<std::size_t>(written);
        filePosition_ += written;
    }
    if (count > 0) {
        Fail("Cannot write", ENOSPC);
    }
}

void FileStream::FlushWriteBuffer() {
    if (writeLength_ > 0) {
        const std::size_t length = writeLength_;
        // Cleared before writing, so that after a failure a later Close does not send the same
        // bytes, some perhaps already written, a second time.
        writeLength_ = 0;
        WriteRaw(buffer_.data(), length);
    }
}

void FileStream::Write(std::span<const std::uint8_t> data) {
    CheckOpen();
    if (!CanWrite()) {
        throw NotSupportedException("Stream does not support writing.");
    }
    DiscardReadBuffer();
    if (data.empty()) {
        return;
    }
    // With 65000 bytes pending, 1000 more would exceed 65536: the 65000 are flushed and the 1000
    // start a new buffer.
    if (writeLength_ + data.size() <= buffer_.size()) {
        std::memcpy(buffer_.data() + writeLength_, data.data(), data.size());
        writeLength_ += data.size();
        return;
    }
    FlushWriteBuffer();
    if (data.size() >= buffer_.size()) {
        WriteRaw(data.data(), data.size());
    } else {
        std::memcpy(buffer_.data(), data.data(), data.size());
        writeLength_ = data.size();
    }
}

void FileStream::Flush() {
    CheckOpen();
    FlushWriteBuffer();
}

void FileStream::FlushToDisk() {
    // fsync covers just what the system has been given, so the buffer must be emptied first.
    Flush();
    if (::fsync(fd_) != 0) {
        Fail("Cannot flush", errno);
    }
}

std::int64_t FileStream::Seek(std::int64_t offset, SeekOrigin origin) {
    CheckOpen();
    // Pending output belongs at the old position, so it goes out before the descriptor moves.
    // Unread input is dropped next, so that SeekOrigin::Current counts from the logical position.
    FlushWriteBuffer();
    DiscardReadBuffer();
    const int whence = origin == SeekOrigin::Begin ? SEEK_SET : origin == SeekOrigin::Current ? SEEK_CUR : SEEK_END;
    const off_t result = ::lseek(fd_, static_cast<off_t>(offset), whence);
    if (result < 0) {
        Fail("Cannot seek in", errno);
    }
    filePosition_ = result;
    return result;
}

std::int64_t FileStream::Length() const {
    CheckOpen();
    struct stat info {};
    if (::fstat(fd_, &info) != 0) {
        Fail("Cannot read the size of", errno);
    }
    // Buffered bytes past the end of the file count too.
    return std::max<std::int64_t>(info.st_size, Position());
}

std::int64_t FileStream::Position() const {
    CheckOpen();
    // Unread bytes lie behind the descriptor and unwritten ones ahead of it. A descriptor at 65536
    // with 65526 bytes unread gives position 10.
    return filePosition_ - static_cast<std::int64_t>(readLength_ - readPosition_) +
           static_cast<std::int64_t>(writeLength_);
}

// A second call does nothing. The descriptor is released even when the last flush fails, and fd_
// is reset before any error leaves, so the destructor does not close it again.
void FileStream::Close() {
    if (fd_ < 0) {
        return;
    }
    int error = 0;
    try {
        FlushWriteBuffer();
    } catch (...) {
        ::close(fd_);
        fd_ = -1;
        throw;
    }
    // An interrupted close is taken as done; trying again could close a descriptor that another
    // thread has just been given.
    if (::close(fd_) != 0 && errno != EINTR) {
        error = errno;
    }
    fd_ = -1;
    if (error != 0) {
        Fail("Cannot close", error);
    }
}

void FileStream::SyncDirectory(const std::filesystem::path& directory) {
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        throw IOException(Describe("Cannot open directory", directory, errno));
    }
    const int result = ::fsync(fd);
    // Saved before close, which may overwrite it.
    const int error = errno;
    ::close(fd);
    // Some file systems answer EINVAL because they cannot sync a directory; that is not treated as
    // an error.
    if (result != 0 && error != EINVAL) {
        throw IOException(Describe("Cannot flush directory", directory, error));
    }
}

}  // namespace Zanvo::Common::Utility
