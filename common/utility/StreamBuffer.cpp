/*
 * Adapts a byte stream to the get and put areas of std::streambuf. Reads refill the get area one
 * block at a time, and writes collect in the put area until it is full, flushed or bypassed by a
 * large block. Both directions share the one position of the stream below, so a seek has to settle
 * both areas first.
 */
#include "common/utility/StreamBuffer.h"

#include <cstring>

namespace Zanvo::Common::Utility {

StreamBuffer::StreamBuffer(Stream& stream, std::size_t bufferSize)
    : stream_(stream), getArea_(bufferSize == 0 ? 1 : bufferSize), putArea_(bufferSize == 0 ? 1 : bufferSize) {
    // An empty get area sends the first read to underflow. Both areas hold at least one byte, so a
    // refill can make progress and overflow has room for its character.
    setg(getArea_.data(), getArea_.data(), getArea_.data());
    setp(putArea_.data(), putArea_.data() + putArea_.size());
}

StreamBuffer::~StreamBuffer() {
    try {
        // This may still write, so the stream below has to outlive the buffer.
        FlushPutArea();
    } catch (...) {
        // Callers that care about write errors flush the std::ostream before it goes.
    }
}

StreamBuffer::int_type StreamBuffer::underflow() {
    if (gptr() < egptr()) {
        return traits_type::to_int_type(*gptr());
    }
    if (!stream_.CanRead()) {
        return traits_type::eof();
    }
    const std::size_t got =
        stream_.Read(std::span<std::uint8_t>(reinterpret_cast<std::uint8_t*>(getArea_.data()), getArea_.size()));
    if (got == 0) {
        setg(getArea_.data(), getArea_.data(), getArea_.data());
        return traits_type::eof();
    }
    setg(getArea_.data(), getArea_.data(), getArea_.data() + got);
    return traits_type::to_int_type(*gptr());
}

bool StreamBuffer::FlushPutArea() {
    const std::ptrdiff_t pending = pptr() - pbase();
    if (pending > 0) {
        stream_.Write(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(pbase()),
                                                    static_cast<std::size_t>(pending)));
        setp(putArea_.data(), putArea_.data() + putArea_.size());
    }
    return true;
}

StreamBuffer::int_type StreamBuffer::overflow(int_type ch) {
    FlushPutArea();
    // An eof argument asks for a flush only. The result is then some value other than eof, because
    // eof would report failure.
    if (!traits_type::eq_int_type(ch, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(ch);
        pbump(1);
    }
    return traits_type::not_eof(ch);
}

std::streamsize StreamBuffer::xsputn(const char_type* s, std::streamsize count) {
    // With 96 bytes free, 95 are copied into the area, while 96 or more go straight to the stream.
    // The flush before the direct write keeps the bytes in order.
    if (count < epptr() - pptr()) {
        std::memcpy(pptr(), s, static_cast<std::size_t>(count));
        pbump(static_cast<int>(count));
        return count;
    }
    FlushPutArea();
    stream_.Write(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(s), static_cast<std::size_t>(count)));
    return count;
}

int StreamBuffer::sync() {
    FlushPutArea();
    if (stream_.CanWrite()) {
        stream_.Flush();
    }
    return 0;
}

StreamBuffer::pos_type StreamBuffer::seekoff(off_type offset, std::ios_base::seekdir direction, std::ios_base::openmode) {
    if (!stream_.CanSeek()) {
        return pos_type(off_type(-1));
    }
    FlushPutArea();
    // The stream stands behind the bytes still waiting in the get area.
    const auto unread = static_cast<std::int64_t>(egptr() - gptr());
    std::int64_t position;
    if (direction == std::ios_base::cur) {
        // After a block of 4096 bytes with 100 consumed, 3996 are unread. Moving 10 forward from
        // the caller's view is therefore -3986 for the stream, which ends at 110.
        position = stream_.Seek(offset - unread, SeekOrigin::Current);
    } else {
        position = stream_.Seek(offset, direction == std::ios_base::beg ? SeekOrigin::Begin : SeekOrigin::End);
    }
    // The buffered bytes belong to the old position, so the next read must fetch again.
    setg(getArea_.data(), getArea_.data(), getArea_.data());
    return pos_type(position);
}

StreamBuffer::pos_type StreamBuffer::seekpos(pos_type position, std::ios_base::openmode which) {
    return seekoff(off_type(position), std::ios_base::beg, which);
}

}  // namespace Zanvo::Common::Utility
