#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace Zanvo::Common::Utility {

class HexUtil {
public:
    // Two digits per byte, high nibble first.
    static std::string ToHex(std::span<const std::uint8_t> bytes, bool lowerCase = true);
};

}  // namespace Zanvo::Common::Utility
