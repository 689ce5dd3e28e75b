#pragma once

#include "common/utility/Stream.h"

#include <filesystem>
#include <string>
#include <vector>

namespace Zanvo::Common::Utility {

class ConfinedDirectory;

enum class FileMode {
    Open,       // must exist
    Create,     // created, or truncated when it exists
    CreateNew,  // must not exist; never follows a link left in its place
};

enum class FileAccess { Read, Write, ReadWrite };

// A buffered stream over a file descriptor. FlushToDisk() is what makes a save survive a power
// cut: the library's atomic replacement depends on it before every rename.
class FileStream : public Stream {
public:
    FileStream(const std::filesystem::path& path, FileMode mode, FileAccess access);
    // The entry `name` of an open directory, never through a link (`path` names it in errors).
    FileStream(const ConfinedDirectory& directory, const std::string& name, FileMode mode, FileAccess access);
    ~FileStream() override;

    bool CanRead() const override { return fd_ >= 0 && access_ != FileAccess::Write; }
    bool CanWrite() const override { return fd_ >= 0 && access_ != FileAccess::Read; }
    bool CanSeek() const override { return fd_ >= 0; }

    using Stream::Read;
    using Stream::Write;
    std::size_t Read(std::span<std::uint8_t> buffer) override;
    void Write(std::span<const std::uint8_t> data) override;
    void Flush() override;
    // Flush, then fsync the file.
    void FlushToDisk();
    std::int64_t Seek(std::int64_t offset, SeekOrigin origin) override;
    std::int64_t Length() const override;
    std::int64_t Position() const override;
    // Flushes and closes; errors of the final flush and of close are raised.
    void Close() override;

    const std::filesystem::path& Path() const { return path_; }

    // Makes a directory entry change (rename, create, delete) durable.
    static void SyncDirectory(const std::filesystem::path& directory);

    // Test hook standing in for a full disk: after `bytes` more bytes have reached any file, writes
    // fail with "No space left on device". A negative value lifts the limit.
    static void SetWriteLimitForTesting(std::int64_t bytes);

private:
    void Open(int directoryFd, const char* name, FileMode mode, int extraFlags);
    void CheckOpen() const;
    void FlushWriteBuffer();
    void WriteRaw(const std::uint8_t* data, std::size_t count);
    void DiscardReadBuffer();
    [[noreturn]] void Fail(const char* what, int error) const;

    std::filesystem::path path_;
    FileAccess access_;
    int fd_ = -1;
    std::int64_t filePosition_ = 0;  // position of the descriptor
    // Large enough that a reader taking small pieces costs few system calls.
    std::vector<std::uint8_t> buffer_ = std::vector<std::uint8_t>(64 * 1024);
    std::size_t readPosition_ = 0;
    std::size_t readLength_ = 0;
    std::size_t writeLength_ = 0;
};

}  // namespace Zanvo::Common::Utility
