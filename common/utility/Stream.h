#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace Zanvo::Common::Utility {

enum class SeekOrigin { Begin, Current, End };

// A byte stream in the manner the library's file formats are written against: readable,
// writable and seekable as each kind allows. Wrapping streams refer to their inner stream
// without owning it; closing a wrapper closes the inner stream too (except KeepOpenStream).
class Stream {
public:
    Stream() = default;
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;
    virtual ~Stream() = default;

    virtual bool CanRead() const { return false; }
    virtual bool CanWrite() const { return false; }
    virtual bool CanSeek() const { return false; }

    // Reads at most buffer.size() bytes; returns 0 only at the end of the stream.
    virtual std::size_t Read(std::span<std::uint8_t> buffer);
    // The offset/count form; refuses a range that does not fit the buffer.
    std::size_t Read(std::span<std::uint8_t> buffer, std::int64_t offset, std::int64_t count);
    virtual void Write(std::span<const std::uint8_t> data);
    void Write(std::span<const std::uint8_t> data, std::int64_t offset, std::int64_t count);

    // -1 at the end of the stream.
    int ReadByte();
    void WriteByte(std::uint8_t value);

    virtual void Flush() {}
    virtual std::int64_t Seek(std::int64_t offset, SeekOrigin origin);
    virtual std::int64_t Length() const;
    virtual std::int64_t Position() const;
    void SetPosition(std::int64_t position) { Seek(position, SeekOrigin::Begin); }

    virtual void Close() {}

protected:
    // Shared argument check of the offset/count forms.
    static void CheckRange(std::size_t bufferSize, std::int64_t offset, std::int64_t count);
};

}  // namespace Zanvo::Common::Utility
