/*
 * Offers stateless digest and CRC-32 functions, with digests returned as raw bytes rather than
 * hexadecimal text.
 */
#pragma once

#include "common/utility/Encoding.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace Zanvo::Common::Utility {

// Declared only, since the class takes it by reference; callers of the stream overload need the
// full type.
class Stream;

// Digests and checksums of bytes, text and streams.
class Checksum {
public:
    // SHA-1 gives 20 bytes, MD5 16 and SHA-256 32.
    static std::vector<std::uint8_t> ComputeSHA1(std::span<const std::uint8_t> bytes);
    // The digest covers the encoded bytes, so the same text can differ between encodings.
    static std::vector<std::uint8_t> ComputeSHA1(std::string_view text, Encoding encoding = Encoding::UTF8);
    static std::vector<std::uint8_t> ComputeMD5(std::span<const std::uint8_t> bytes);
    static std::vector<std::uint8_t> ComputeMD5(std::string_view text, Encoding encoding = Encoding::UTF8);
    static std::vector<std::uint8_t> ComputeSHA256(std::span<const std::uint8_t> bytes);
    static std::vector<std::uint8_t> ComputeSHA256(std::string_view text, Encoding encoding = Encoding::UTF8);

    // The standard CRC-32 (zlib's).
    static std::uint32_t ComputeCrc32(std::span<const std::uint8_t> bytes);
    // Throws ArgumentOutOfRangeException when the range is negative or runs past the end.
    static std::uint32_t ComputeCrc32(std::span<const std::uint8_t> bytes, std::int64_t offset, std::int64_t count);
    // Reads the stream to its end.
    static std::uint32_t ComputeCrc32(Stream& stream);
};

}  // namespace Zanvo::Common::Utility
