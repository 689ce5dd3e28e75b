/*
 * Caps how much can be read from a borrowed stream, which must outlive this object, by counting
 * the bytes delivered so far.
 */
#include "common/utility/BoundedInputStream.h"

#include "common/utility/Exceptions.h"

#include <algorithm>

namespace Zanvo::Common::Utility {

BoundedInputStream::BoundedInputStream(Stream& stream, std::int64_t length) : stream_(stream), length_(length) {
    if (length < 0) {
        throw ArgumentOutOfRangeException("length", "Value cannot be negative.");
    }
}

std::size_t BoundedInputStream::Read(std::span<std::uint8_t> buffer) {
    if (closed_) {
        throw ObjectDisposedException();
    }
    const auto remaining = static_cast<std::uint64_t>(length_ - read_);
    // With length 10 and 8 bytes read, a 4-byte buffer is cut to 2. At the limit the result is 0
    // without touching the inner stream.
    const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), remaining));
    if (wanted == 0) {
        return 0;
    }
    const std::size_t got = stream_.Read(buffer.first(wanted));
    read_ += static_cast<std::int64_t>(got);
    return got;
}

void BoundedInputStream::Close() {
    if (!closed_) {
        // Set first, so the inner stream is closed at most once.
        closed_ = true;
        stream_.Close();
    }
}

}  // namespace Zanvo::Common::Utility
