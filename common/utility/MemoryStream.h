/*
 * Declares a stream that owns its bytes and has one position for reading and writing. Closing
 * stops stream access only; the bytes can still be taken out afterwards.
 */
#pragma once

#include "common/utility/Stream.h"

#include <vector>

namespace Zanvo::Common::Utility {

// A growable, seekable stream over bytes in memory.
class MemoryStream : public Stream {
public:
    MemoryStream() = default;
    // The position starts at 0, so writing overwrites the given bytes instead of appending to
    // them.
    explicit MemoryStream(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

    bool CanRead() const override { return !closed_; }
    bool CanWrite() const override { return !closed_; }
    bool CanSeek() const override { return !closed_; }

    using Stream::Read;
    using Stream::Write;
    std::size_t Read(std::span<std::uint8_t> buffer) override;
    void Write(std::span<const std::uint8_t> data) override;
    std::int64_t Seek(std::int64_t offset, SeekOrigin origin) override;
    std::int64_t Length() const override;
    std::int64_t Position() const override;
    void Close() override { closed_ = true; }

    // Refers to the live buffer, which a later Write may change or reallocate; ToArray gives an
    // independent copy.
    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
    std::vector<std::uint8_t> ToArray() const { return bytes_; }

private:
    void CheckOpen() const;

    std::vector<std::uint8_t> bytes_;
    std::size_t position_ = 0;
    bool closed_ = false;
};

}  // namespace Zanvo::Common::Utility
