/*
 * Turns bytes into hexadecimal text through a sixteen-character digit table; empty input gives an
 * empty string.
 */
#include "common/utility/HexUtil.h"

namespace Zanvo::Common::Utility {

std::string HexUtil::ToHex(std::span<const std::uint8_t> bytes, bool lowerCase) {
    const char* digits = lowerCase ? "0123456789abcdef" : "0123456789ABCDEF";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const std::uint8_t byte : bytes) {
        // 0x3A appends '3', then 'a'.
        text += digits[byte >> 4];
        text += digits[byte & 0x0F];
    }
    return text;
}

}  // namespace Zanvo::Common::Utility
