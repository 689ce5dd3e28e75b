#pragma once

#include "common/utility/Encoding.h"
#include "common/utility/Stream.h"

#include <string>

namespace Zanvo::Common::Utility {

// A character reader that takes one character at a time from the stream, so that after reading
// a value the stream stands right behind its last character. Characters are Unicode code points;
// the end of the stream reads as -1.
class UnbufferedStreamReader {
public:
    explicit UnbufferedStreamReader(Stream& inputStream, Encoding encoding = Encoding::UTF8);

    int Read();
    int Peek();
    // The rest of the stream as UTF-8 text.
    std::string ReadToEnd();
    // The next line without its terminator ("\n", "\r" or "\r\n"); false at the end of the stream.
    bool ReadLine(std::string& line);

    Stream& BaseStream() { return stream_; }

private:
    int Decode();
    int NextByte();

    Stream& stream_;
    Encoding encoding_;
    int peeked_ = -2;  // -2: nothing kept back
};

}  // namespace Zanvo::Common::Utility
