/*
 * Computes cryptographic digests and CRC-32 values through two small helpers. Digest calls funnel
 * into Compute, with text first encoded to bytes; CRC calls funnel into Crc, which carries a
 * running value so that input may arrive in pieces.
 */
#include "common/utility/Checksum.h"

#include "common/utility/Digest.h"
#include "common/utility/Exceptions.h"
#include "common/utility/Stream.h"

#include <array>
#include <limits>

#include <zlib.h>

namespace Zanvo::Common::Utility {

namespace {

std::vector<std::uint8_t> Compute(DigestKind kind, std::span<const std::uint8_t> bytes) {
    Digest digest(kind);
    digest.Update(bytes);
    return digest.Finish();
}

uLong Crc(uLong crc, std::span<const std::uint8_t> bytes) {
    // zlib takes 32-bit lengths; feed larger ranges in pieces.
    constexpr std::size_t PIECE = std::numeric_limits<uInt>::max();
    // Each piece continues from the last result, giving the same value as one pass. 5,000,000,000
    // bytes go in as 4,294,967,295 and then 705,032,705. Empty input returns `crc` unchanged and
    // never reaches zlib, where a null pointer would restart the value.
    while (!bytes.empty()) {
        const std::size_t count = std::min(bytes.size(), PIECE);
        crc = crc32(crc, bytes.data(), static_cast<uInt>(count));
        bytes = bytes.subspan(count);
    }
    return crc;
}

}  // namespace

std::vector<std::uint8_t> Checksum::ComputeSHA1(std::span<const std::uint8_t> bytes) {
    return Compute(DigestKind::SHA1, bytes);
}

std::vector<std::uint8_t> Checksum::ComputeSHA1(std::string_view text, Encoding encoding) {
    return Compute(DigestKind::SHA1, EncodeText(text, encoding));
}

std::vector<std::uint8_t> Checksum::ComputeMD5(std::span<const std::uint8_t> bytes) {
    return Compute(DigestKind::MD5, bytes);
}

std::vector<std::uint8_t> Checksum::ComputeMD5(std::string_view text, Encoding encoding) {
    return Compute(DigestKind::MD5, EncodeText(text, encoding));
}

std::vector<std::uint8_t> Checksum::ComputeSHA256(std::span<const std::uint8_t> bytes) {
    return Compute(DigestKind::SHA256, bytes);
}

std::vector<std::uint8_t> Checksum::ComputeSHA256(std::string_view text, Encoding encoding) {
    return Compute(DigestKind::SHA256, EncodeText(text, encoding));
}

std::uint32_t Checksum::ComputeCrc32(std::span<const std::uint8_t> bytes) {
    // The inner call yields zlib's starting value, 0, which is also the result for empty input.
    return static_cast<std::uint32_t>(Crc(crc32(0L, Z_NULL, 0), bytes));
}

std::uint32_t Checksum::ComputeCrc32(std::span<const std::uint8_t> bytes, std::int64_t offset, std::int64_t count) {
    if (offset < 0 || static_cast<std::uint64_t>(offset) > bytes.size()) {
        throw ArgumentOutOfRangeException("offset");
    }
    // The offset check above keeps this subtraction from wrapping. For 10 bytes and offset 4,
    // count may be up to 6; offset 10 with count 0 is valid.
    if (count < 0 || static_cast<std::uint64_t>(count) > bytes.size() - static_cast<std::uint64_t>(offset)) {
        throw ArgumentOutOfRangeException("count");
    }
    return ComputeCrc32(bytes.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(count)));
}

std::uint32_t Checksum::ComputeCrc32(Stream& stream) {
    uLong crc = crc32(0L, Z_NULL, 0);
    std::array<std::uint8_t, 4096> block{};
    for (;;) {
        const std::size_t got = stream.Read(block);
        // Only a read of 0 ends the loop; a short read is added and reading goes on. The stream is
        // left open.
        if (got == 0) {
            return static_cast<std::uint32_t>(crc);
        }
        crc = Crc(crc, std::span<const std::uint8_t>(block.data(), got));
    }
}

}  // namespace Zanvo::Common::Utility
