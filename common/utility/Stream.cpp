/*
 * Supplies the fallback behaviour of the byte stream base: reading, writing and seeking raise
 * NotSupportedException until a derived stream overrides them. The offset/count forms and the
 * single-byte forms are built on the virtual span forms, so overriding those is enough to make
 * them work. A missing ability is an exception, while the end of the data is an ordinary return
 * value.
 */
#include "common/utility/Stream.h"

#include "common/utility/Exceptions.h"

namespace Zanvo::Common::Utility {

std::size_t Stream::Read(std::span<std::uint8_t>) {
    throw NotSupportedException("Stream does not support reading.");
}

void Stream::Write(std::span<const std::uint8_t>) {
    throw NotSupportedException("Stream does not support writing.");
}

void Stream::CheckRange(std::size_t bufferSize, std::int64_t offset, std::int64_t count) {
    if (offset < 0) {
        throw ArgumentOutOfRangeException("offset", "Value cannot be negative.");
    }
    if (count < 0) {
        throw ArgumentOutOfRangeException("count", "Value cannot be negative.");
    }
    // Subtracting the offset from the size, instead of adding offset and count, cannot wrap once
    // the first test has passed. With 10 bytes and offset 4, a count of 6 fits and 7 is refused.
    if (static_cast<std::uint64_t>(offset) > bufferSize ||
        static_cast<std::uint64_t>(count) > bufferSize - static_cast<std::uint64_t>(offset)) {
        throw ArgumentException("Buffer too small for the given offset and count.");
    }
}

std::size_t Stream::Read(std::span<std::uint8_t> buffer, std::int64_t offset, std::int64_t count) {
    CheckRange(buffer.size(), offset, count);
    return Read(buffer.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(count)));
}

void Stream::Write(std::span<const std::uint8_t> data, std::int64_t offset, std::int64_t count) {
    CheckRange(data.size(), offset, count);
    Write(data.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(count)));
}

int Stream::ReadByte() {
    std::uint8_t byte = 0;
    return Read(std::span<std::uint8_t>(&byte, 1)) == 0 ? -1 : byte;
}

void Stream::WriteByte(std::uint8_t value) {
    Write(std::span<const std::uint8_t>(&value, 1));
}

std::int64_t Stream::Seek(std::int64_t, SeekOrigin) {
    throw NotSupportedException("Stream does not support seeking.");
}

std::int64_t Stream::Length() const {
    throw NotSupportedException("Stream does not support seeking.");
}

std::int64_t Stream::Position() const {
    throw NotSupportedException("Stream does not support seeking.");
}

}  // namespace Zanvo::Common::Utility
