/*
 * Decodes characters from a byte stream one at a time, taking no more bytes than the current
 * character needs, so the stream can be used directly between calls. Read, ReadLine and ReadToEnd
 * share one decoder, which reports the end as -1 and turns malformed Unicode input into U+FFFD
 * instead of raising an error. Peek either restores the stream position or, without seeking, keeps
 * the decoded character for the next Read.
 */
#include "common/utility/UnbufferedStreamReader.h"

#include "common/utility/Exceptions.h"

namespace Zanvo::Common::Utility {

namespace {
// Differs from -1, so that an end of stream found by Peek can be kept as well.
constexpr int NOTHING_KEPT = -2;
constexpr int REPLACEMENT = 0xFFFD;
}  // namespace

UnbufferedStreamReader::UnbufferedStreamReader(Stream& inputStream, Encoding encoding)
    : stream_(inputStream), encoding_(encoding) {
    if (!inputStream.CanRead()) {
        throw ArgumentException("Stream is not readable.", "inputStream");
    }
}

int UnbufferedStreamReader::NextByte() {
    return stream_.ReadByte();
}

int UnbufferedStreamReader::Decode() {
    const int first = NextByte();
    if (first < 0) {
        return -1;
    }
    switch (encoding_) {
        case Encoding::ASCII: return first < 0x80 ? first : '?';
        case Encoding::Latin1: return first;
        case Encoding::Unicode:
        case Encoding::BigEndianUnicode: {
            const bool bigEndian = encoding_ == Encoding::BigEndianUnicode;
            auto unit = [&](int a, int b) { return bigEndian ? (a << 8) | b : (b << 8) | a; };
            const int second = NextByte();
            // A lone last byte gives one replacement character; the next call then reports the
            // end.
            if (second < 0) {
                return REPLACEMENT;
            }
            const int lead = unit(first, second);
            if (lead < 0xD800 || lead > 0xDFFF) {
                return lead;
            }
            if (lead > 0xDBFF) {
                return REPLACEMENT;
            }
            const int third = NextByte();
            const int fourth = third < 0 ? -1 : NextByte();
            if (fourth < 0) {
                return REPLACEMENT;
            }
            const int trail = unit(third, fourth);
            if (trail < 0xDC00 || trail > 0xDFFF) {
                return REPLACEMENT;
            }
            // The pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            return 0x10000 + ((lead - 0xD800) << 10) + (trail - 0xDC00);
        }
        case Encoding::UTF8: break;
    }
    if (first < 0x80) {
        return first;
    }
    int extra = 0;
    int c = 0;
    int minimum = 0;
    if ((first & 0xE0) == 0xC0) {
        extra = 1, c = first & 0x1F, minimum = 0x80;
    } else if ((first & 0xF0) == 0xE0) {
        extra = 2, c = first & 0x0F, minimum = 0x800;
    } else if ((first & 0xF8) == 0xF0) {
        extra = 3, c = first & 0x07, minimum = 0x10000;
    } else {
        return REPLACEMENT;
    }
    for (int i = 0; i < extra; ++i) {
        const int next = NextByte();
        if (next < 0) {
            return REPLACEMENT;
        }
        if ((next & 0xC0) != 0x80) {
            // Leave the byte that starts something else for the next character when we can.
            if (stream_.CanSeek()) {
                stream_.Seek(-1, SeekOrigin::Current);
            }
            return REPLACEMENT;
        }
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        c = (c << 6) | (next & 0x3F);
    }
    // The minimum rejects overlong forms: C0 80 decodes to 0, below the 0x80 a two-byte form must
    // reach. Surrogates and values above 0x10FFFF are not characters either.
    if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        return REPLACEMENT;
    }
    return c;
}

int UnbufferedStreamReader::Read() {
    if (peeked_ != NOTHING_KEPT) {
        const int c = peeked_;
        peeked_ = NOTHING_KEPT;
        return c;
    }
    return Decode();
}

int UnbufferedStreamReader::Peek() {
    if (peeked_ != NOTHING_KEPT) {
        return peeked_;
    }
    if (stream_.CanSeek()) {
        const std::int64_t position = stream_.Position();
        const int c = Decode();
        stream_.Seek(position, SeekOrigin::Begin);
        return c;
    }
    peeked_ = Decode();
    return peeked_;
}

std::string UnbufferedStreamReader::ReadToEnd() {
    std::string text;
    for (int c = Read(); c >= 0; c = Read()) {
        AppendUtf8(text, static_cast<char32_t>(c));
    }
    return text;
}

bool UnbufferedStreamReader::ReadLine(std::string& line) {
    line.clear();
    int c = Read();
    // False means that nothing was left at all. An empty line returns true with empty text, and a
    // final line break adds no further line.
    if (c < 0) {
        return false;
    }
    for (; c >= 0; c = Read()) {
        if (c == '\n') {
            break;
        }
        if (c == '\r') {
            // Peeking makes "\r\n" one line break, while a lone "\r" ends the line and leaves the
            // next character unread.
            if (Peek() == '\n') {
                Read();
            }
            break;
        }
        AppendUtf8(line, static_cast<char32_t>(c));
    }
    return true;
}

}  // namespace Zanvo::Common::Utility
