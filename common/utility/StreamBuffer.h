#pragma once

#include "common/utility/Stream.h"

#include <streambuf>
#include <vector>

namespace Zanvo::Common::Utility {

// A std::streambuf over one of our streams, so that code written against std::istream and
// std::ostream (the serializers) can read and write through the frame's hashing streams. Seeks
// pass through when the stream can seek; otherwise they fail as on a pipe.
class StreamBuffer : public std::streambuf {
public:
    explicit StreamBuffer(Stream& stream, std::size_t bufferSize = 4096);
    ~StreamBuffer() override;

protected:
    int_type underflow() override;
    int_type overflow(int_type ch) override;
    int sync() override;
    std::streamsize xsputn(const char_type* s, std::streamsize count) override;
    pos_type seekoff(off_type offset, std::ios_base::seekdir direction, std::ios_base::openmode which) override;
    pos_type seekpos(pos_type position, std::ios_base::openmode which) override;

private:
    bool FlushPutArea();

    Stream& stream_;
    std::vector<char> getArea_;
    std::vector<char> putArea_;
};

}  // namespace Zanvo::Common::Utility
