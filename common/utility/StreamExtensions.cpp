/*
 * Writes and verifies the salted SHA-1 frame around a payload, and holds the helpers that copy
 * streams or read them whole. The payload passes through a hashing stream in both directions, so a
 * callback works on plain bytes while the digest builds up. Writing fills in the header afterwards
 * if the output can seek, and collects the payload in memory otherwise. Reading hands over the
 * payload before it is verified, so results of the callback count only when the call returns
 * normally.
 */
#include "common/utility/StreamExtensions.h"

#include "common/utility/BoundedInputStream.h"
#include "common/utility/Exceptions.h"
#include "common/utility/KeepOpenStream.h"
#include "common/utility/MemoryStream.h"
#include "common/utility/SHA1Stream.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

namespace Zanvo::Common::Utility {

namespace {

constexpr std::int32_t DIGEST_LENGTH = 20;
constexpr int HASH_BUFFER_SIZE = 128;
constexpr std::size_t BLOCK_SIZE = 1024;

const char* const BAD_SIGNATURE = "Invalid tamper proof data signature.";
const char* const BAD_SIZE = "Incorrect tamper proof data size.";
const char* const BAD_CHECKSUM = "Incorrect tamper proof checksum.";

// Stores the value least significant byte first on every host: 20 becomes 14 00 00 00. Shifting
// the unsigned form keeps the bit pattern of negative values, which GetInt32 restores.
void PutInt32(std::uint8_t* target, std::int32_t value) {
    const auto v = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) {
        target[i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
}

std::int32_t GetInt32(const std::uint8_t* source) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
        v |= static_cast<std::uint32_t>(source[i]) << (8 * i);
    }
    return static_cast<std::int32_t>(v);
}

// Reads as much of `buffer` as the stream still has.
std::size_t ReadUpTo(Stream& stream, std::span<std::uint8_t> buffer) {
    std::size_t total = 0;
    // One read may deliver fewer bytes than asked for, so only a read of 0 counts as the end. A
    // result below buffer.size() tells the caller that the stream ran out.
    while (total < buffer.size()) {
        const std::size_t got = stream.Read(buffer.subspan(total));
        if (got == 0) {
            break;
        }
        total += got;
    }
    return total;
}

// The frame stores its length as an int32, so a payload above 2147483647 bytes is refused instead
// of being cut to a wrong length.
std::int32_t CheckedLength(std::int64_t length) {
    if (length > std::numeric_limits<std::int32_t>::max()) {
        throw IOException("Tamper proof data too large.");
    }
    return static_cast<std::int32_t>(length);
}

}  // namespace

void StreamExtensions::WriteTamperProofData(Stream& outputStream, const WriteDataFunc& writeDataFunc,
                                            std::span<const std::uint8_t> saltBytes) {
    if (!writeDataFunc) {
        throw ArgumentNullException("writeDataFunc");
    }
    if (outputStream.CanSeek()) {
        const std::int64_t start = outputStream.Position();
        std::array<std::uint8_t, 28> header{};
        PutInt32(header.data(), DIGEST_LENGTH);
        // Reserves the 28 header bytes: 4 for the digest length, 20 for the digest and 4 for the
        // payload length. The last two are still zero here, because they are known only after the
        // payload has been written.
        outputStream.Write(header);
        SHA1Stream hashing(outputStream, SHA1Stream::Mode::Write, saltBytes, HASH_BUFFER_SIZE);
        {
            // The callback may close its stream; the wrapper keeps that from reaching the hashing
            // stream and the output, which are both needed below.
            KeepOpenStream payload(hashing);
            writeDataFunc(payload);
        }
        hashing.FinalizeHash();
        const std::int64_t end = outputStream.Position();
        std::memcpy(header.data() + 4, hashing.Hash().data(), DIGEST_LENGTH);
        // For a frame starting at 100 with 10 payload bytes, end is 138 and the length is 138 -
        // 100 - 28 = 10. The header is then patched from 104 on, as its first four bytes are
        // already right.
        PutInt32(header.data() + 24, CheckedLength(end - start - 28));
        outputStream.Seek(start + 4, SeekOrigin::Begin);
        outputStream.Write(std::span<const std::uint8_t>(header).subspan(4));
        // Returns behind the payload, so that whatever the caller writes next does not overwrite
        // it.
        outputStream.Seek(end, SeekOrigin::Begin);
        return;
    }
    // Without seeking, the header must go out complete before the payload. Nothing reaches the
    // output until the callback has succeeded and the length has been accepted.
    MemoryStream collected;
    SHA1Stream hashing(collected, SHA1Stream::Mode::Write, saltBytes, HASH_BUFFER_SIZE);
    {
        KeepOpenStream payload(hashing);
        writeDataFunc(payload);
    }
    hashing.FinalizeHash();
    std::array<std::uint8_t, 28> header{};
    PutInt32(header.data(), DIGEST_LENGTH);
    std::memcpy(header.data() + 4, hashing.Hash().data(), DIGEST_LENGTH);
    PutInt32(header.data() + 24, CheckedLength(static_cast<std::int64_t>(collected.Bytes().size())));
    outputStream.Write(header);
    outputStream.Write(collected.Bytes());
}

void StreamExtensions::ReadTamperProofData(Stream& inputStream, const ReadDataFunc& readDataFunc,
                                           std::span<const std::uint8_t> saltBytes) {
    if (!readDataFunc) {
        throw ArgumentNullException("readDataFunc");
    }
    std::array<std::uint8_t, 28> header{};
    if (ReadUpTo(inputStream, std::span<std::uint8_t>(header).first(4)) < 4 || GetInt32(header.data()) != DIGEST_LENGTH) {
        throw InvalidTamperProofDataException(BAD_SIGNATURE);
    }
    if (ReadUpTo(inputStream, std::span<std::uint8_t>(header).subspan(4)) < 24) {
        throw InvalidTamperProofDataException(BAD_SIZE);
    }
    // The length comes from the input and is not covered by the digest, which spans salt and
    // payload only. A negative value is refused before it serves as a bound.
    const std::int32_t length = GetInt32(header.data() + 24);
    if (length < 0) {
        throw InvalidTamperProofDataException(BAD_SIZE);
    }
    BoundedInputStream bounded(inputStream, length);
    SHA1Stream hashing(bounded, SHA1Stream::Mode::Read, saltBytes, HASH_BUFFER_SIZE);

    // Whatever the callback made of the bytes only counts once the frame has verified: a
    // callback that trips over damaged data gets the frame's error, not its own.
    std::exception_ptr callbackError;
    try {
        KeepOpenStream payload(hashing);
        readDataFunc(payload);
    } catch (...) {
        callbackError = std::current_exception();
    }
    std::array<std::uint8_t, HASH_BUFFER_SIZE> block{};
    // The callback may stop early or fail midway, but the digest covers the whole payload. The
    // loop pulls the rest through the hash, and a read of 0 before the stated length means the
    // input was cut short.
    while (bounded.NumberOfBytesRead() < length) {
        if (hashing.Read(block) == 0) {
            throw InvalidTamperProofDataException(BAD_SIZE);
        }
    }
    hashing.FinalizeHash();
    if (!std::equal(hashing.Hash().begin(), hashing.Hash().end(), header.begin() + 4)) {
        throw InvalidTamperProofDataException(BAD_CHECKSUM);
    }
    // The frame is intact at this point, so the error is the callback's own and goes on unchanged.
    if (callbackError) {
        std::rethrow_exception(callbackError);
    }
}

std::int64_t StreamExtensions::CopyTo(Stream& stream, Stream& destination) {
    std::array<std::uint8_t, BLOCK_SIZE> block{};
    std::int64_t total = 0;
    for (;;) {
        const std::size_t got = stream.Read(block);
        if (got == 0) {
            return total;
        }
        destination.Write(std::span<const std::uint8_t>(block.data(), got));
        total += static_cast<std::int64_t>(got);
    }
}

void StreamExtensions::ReadFully(Stream& s, std::span<std::uint8_t> buffer) {
    // On failure the buffer may already hold the bytes that did arrive.
    if (ReadUpTo(s, buffer) < buffer.size()) {
        throw EndOfStreamException();
    }
}

void StreamExtensions::ReadFully(Stream& s, std::span<std::uint8_t> buffer, std::int64_t offset, std::int64_t count) {
    if (offset < 0 || static_cast<std::uint64_t>(offset) > buffer.size()) {
        throw ArgumentOutOfRangeException("offset");
    }
    if (count < 0 || static_cast<std::uint64_t>(count) > buffer.size() - static_cast<std::uint64_t>(offset)) {
        throw ArgumentOutOfRangeException("count");
    }
    ReadFully(s, buffer.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(count)));
}

std::vector<std::uint8_t> StreamExtensions::ReadAllBytes(Stream& stream) {
    std::vector<std::uint8_t> bytes;
    if (stream.CanSeek()) {
        // A position beyond the end gives 0 instead of a negative size. The second resize drops
        // the tail if the stream delivers less than its length promised.
        const std::int64_t remaining = std::max<std::int64_t>(0, stream.Length() - stream.Position());
        bytes.resize(static_cast<std::size_t>(remaining));
        bytes.resize(ReadUpTo(stream, bytes));
        return bytes;
    }
    // Blocks land in 64 KiB pieces that are joined once at the end: growing one vector block by
    // block would copy and fault in fresh pages at every doubling.
    constexpr std::size_t PIECE_SIZE = 64 * BLOCK_SIZE;
    std::vector<std::vector<std::uint8_t>> pieces;
    std::size_t total = 0;
    for (bool more = true; more;) {
        std::vector<std::uint8_t>& piece = pieces.emplace_back(PIECE_SIZE);
        std::size_t filled = 0;
        while (filled < PIECE_SIZE) {
            const std::size_t got = stream.Read(std::span<std::uint8_t>(piece.data() + filled, std::min(BLOCK_SIZE, PIECE_SIZE - filled)));
            if (got == 0) {
                more = false;
                break;
            }
            filled += got;
        }
        // Only the last piece can be short. An input of exactly 65536 bytes ends with a second,
        // empty piece, since the end shows only at the next read.
        piece.resize(filled);
        total += filled;
    }
    // Input that ended within the first piece is moved out without a copy.
    if (pieces.size() == 1) {
        return std::move(pieces.front());
    }
    bytes.reserve(total);
    for (const std::vector<std::uint8_t>& piece : pieces) {
        bytes.insert(bytes.end(), piece.begin(), piece.end());
    }
    return bytes;
}

std::int32_t StreamExtensions::ReadInt32(Stream& inputStream) {
    std::array<std::uint8_t, 4> bytes{};
    ReadFully(inputStream, bytes);
    return GetInt32(bytes.data());
}

void StreamExtensions::WriteInt32(Stream& outputStream, std::int32_t value) {
    std::array<std::uint8_t, 4> bytes{};
    PutInt32(bytes.data(), value);
    outputStream.Write(bytes);
}

}  // namespace Zanvo::Common::Utility
