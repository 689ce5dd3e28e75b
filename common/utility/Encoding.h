#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Zanvo::Common::Utility {

// Text encodings the library reads and writes. Text in C++ is held as UTF-8; these say which
// bytes it becomes on the way out and how bytes are decoded on the way in.
enum class Encoding {
    UTF8,
    Unicode,           // UTF-16, little-endian
    BigEndianUnicode,  // UTF-16, big-endian
    ASCII,             // code points above 127 become '?'
    Latin1,            // code points above 255 become '?'
};

// Encodes UTF-8 text; malformed UTF-8 sequences become U+FFFD.
std::vector<std::uint8_t> EncodeText(std::string_view utf8, Encoding encoding);

// Appends one code point to UTF-8 text.
void AppendUtf8(std::string& text, char32_t codePoint);

// Decodes the next code point of UTF-8 text at `position` and advances it; U+FFFD for a
// malformed sequence.
char32_t NextUtf8(std::string_view utf8, std::size_t& position);

}  // namespace Zanvo::Common::Utility
