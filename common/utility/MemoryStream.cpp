/*
 * Reads and writes a byte vector through one shared position, so a read after a write starts where
 * the write ended and needs a Seek to go back.
 */
#include "common/utility/MemoryStream.h"

#include "common/utility/Exceptions.h"

#include <algorithm>
#include <cstring>

namespace Zanvo::Common::Utility {

void MemoryStream::CheckOpen() const {
    if (closed_) {
        throw ObjectDisposedException();
    }
}

std::size_t MemoryStream::Read(std::span<std::uint8_t> buffer) {
    CheckOpen();
    // A Seek may have left the position beyond the end. This test must come before the subtraction
    // below, which would otherwise wrap around.
    if (buffer.empty() || position_ >= bytes_.size()) {
        return 0;
    }
    const std::size_t count = std::min(buffer.size(), bytes_.size() - position_);
    std::memcpy(buffer.data(), bytes_.data() + position_, count);
    position_ += count;
    return count;
}

void MemoryStream::Write(std::span<const std::uint8_t> data) {
    CheckOpen();
    if (data.empty()) {
        return;
    }
    // The resize fills a gap with zeros: with 4 bytes stored and position 6, writing 2 bytes gives
    // length 8 and zeros at 4 and 5.
    if (position_ + data.size() > bytes_.size()) {
        bytes_.resize(position_ + data.size());
    }
    std::memcpy(bytes_.data() + position_, data.data(), data.size());
    position_ += data.size();
}

std::int64_t MemoryStream::Seek(std::int64_t offset, SeekOrigin origin) {
    CheckOpen();
    std::int64_t base = 0;
    if (origin == SeekOrigin::Current) {
        base = static_cast<std::int64_t>(position_);
    } else if (origin == SeekOrigin::End) {
        base = static_cast<std::int64_t>(bytes_.size());
    }
    const std::int64_t target = base + offset;
    // A target past the end is valid and leaves the length alone until a Write.
    if (target < 0) {
        throw IOException("An attempt was made to move the position before the beginning of the stream.");
    }
    position_ = static_cast<std::size_t>(target);
    return target;
}

std::int64_t MemoryStream::Length() const {
    CheckOpen();
    return static_cast<std::int64_t>(bytes_.size());
}

std::int64_t MemoryStream::Position() const {
    CheckOpen();
    return static_cast<std::int64_t>(position_);
}

}  // namespace Zanvo::Common::Utility
