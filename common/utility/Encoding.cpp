/*
 * Turns UTF-8 text into bytes of the chosen encoding, one code point at a time. EncodeText asks
 * NextUtf8 for each code point, which also moves the position on, and writes it in the target
 * form; malformed input arrives there as U+FFFD. No byte order mark is added.
 */
#include "common/utility/Encoding.h"

namespace Zanvo::Common::Utility {

namespace {
constexpr char32_t REPLACEMENT = 0xFFFD;

// The unit must fit in 16 bits; a supplementary code point has to be split into surrogates by the
// caller first.
void AppendUtf16(std::vector<std::uint8_t>& out, char32_t unit, bool bigEndian) {
    const auto high = static_cast<std::uint8_t>(unit >> 8);
    const auto low = static_cast<std::uint8_t>(unit & 0xFF);
    out.push_back(bigEndian ? high : low);
    out.push_back(bigEndian ? low : high);
}
}  // namespace

void AppendUtf8(std::string& text, char32_t c) {
    // Surrogates and values past U+10FFFF have no valid UTF-8 form, so they are replaced before
    // the length is chosen.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        c = REPLACEMENT;
    }
    if (c < 0x80) {
        text += static_cast<char>(c);
    } else if (c < 0x800) {
        text += static_cast<char>(0xC0 | (c >> 6));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // U+20AC, for example, becomes E2 82 AC: the top 4 bits, then two groups of 6.
        text += static_cast<char>(0xE0 | (c >> 12));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (c >> 18));
        text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The position must be below the size on entry, since the lead byte is read unchecked. It moves on
// by at least one byte, so a loop over malformed text still ends.
char32_t NextUtf8(std::string_view utf8, std::size_t& position) {
    const auto lead = static_cast<std::uint8_t>(utf8[position++]);
    if (lead < 0x80) {
        return lead;
    }
    int extra = 0;
    char32_t c = 0;
    // The smallest value that needs this length; a lower result is an overlong form. C0 AF decodes
    // to 2F, below 80, and is refused.
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1, c = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, c = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, c = lead & 0x07, minimum = 0x10000;
    } else {
        return REPLACEMENT;
    }
    for (int i = 0; i < extra; ++i) {
        if (position >= utf8.size() || (static_cast<std::uint8_t>(utf8[position]) & 0xC0) != 0x80) {
            // The offending byte is not consumed, so it is decoded afresh: E2 41 gives U+FFFD and
            // then 'A'.
            return REPLACEMENT;
        }
        c = (c << 6) | (static_cast<std::uint8_t>(utf8[position++]) & 0x3F);
    }
    if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        return REPLACEMENT;
    }
    return c;
}

std::vector<std::uint8_t> EncodeText(std::string_view utf8, Encoding encoding) {
    std::vector<std::uint8_t> out;
    out.reserve(utf8.size());
    std::size_t position = 0;
    while (position < utf8.size()) {
        const std::size_t start = position;
        const char32_t c = NextUtf8(utf8, position);
        switch (encoding) {
            case Encoding::UTF8:
                // U+FFFD may stand for a malformed sequence, so its own encoding is written; other
                // code points are copied from the source bytes unchanged.
                if (c == REPLACEMENT) {
                    std::string replacement;
                    AppendUtf8(replacement, c);
                    out.insert(out.end(), replacement.begin(), replacement.end());
                } else {
                    out.insert(out.end(), utf8.begin() + static_cast<std::ptrdiff_t>(start),
                               utf8.begin() + static_cast<std::ptrdiff_t>(position));
                }
                break;
            case Encoding::Unicode:
            case Encoding::BigEndianUnicode: {
                const bool bigEndian = encoding == Encoding::BigEndianUnicode;
                if (c >= 0x10000) {
                    // U+1F600 leaves F600 here, which splits into the pair D83D DE00.
                    const char32_t v = c - 0x10000;
                    AppendUtf16(out, 0xD800 + (v >> 10), bigEndian);
                    AppendUtf16(out, 0xDC00 + (v & 0x3FF), bigEndian);
                } else {
                    AppendUtf16(out, c, bigEndian);
                }
                break;
            }
            case Encoding::ASCII: out.push_back(c < 0x80 ? static_cast<std::uint8_t>(c) : '?'); break;
            case Encoding::Latin1: out.push_back(c < 0x100 ? static_cast<std::uint8_t>(c) : '?'); break;
        }
    }
    return out;
}

}  // namespace Zanvo::Common::Utility
