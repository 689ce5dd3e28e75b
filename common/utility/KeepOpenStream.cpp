/*
 * Lends a stream to code that closes what it is given: calls pass straight through until Close,
 * after which they throw while the owner can go on using the inner stream.
 */
#include "common/utility/KeepOpenStream.h"

#include "common/utility/Exceptions.h"

namespace Zanvo::Common::Utility {

void KeepOpenStream::CheckOpen() const {
    if (closed_) {
        throw ObjectDisposedException();
    }
}

std::size_t KeepOpenStream::Read(std::span<std::uint8_t> buffer) {
    CheckOpen();
    return stream_.Read(buffer);
}

void KeepOpenStream::Write(std::span<const std::uint8_t> data) {
    CheckOpen();
    stream_.Write(data);
}

void KeepOpenStream::Flush() {
    CheckOpen();
    stream_.Flush();
}

std::int64_t KeepOpenStream::Seek(std::int64_t offset, SeekOrigin origin) {
    CheckOpen();
    return stream_.Seek(offset, origin);
}

std::int64_t KeepOpenStream::Length() const {
    CheckOpen();
    return stream_.Length();
}

std::int64_t KeepOpenStream::Position() const {
    CheckOpen();
    return stream_.Position();
}

void KeepOpenStream::Close() {
    // A second Close does nothing. The flag is set before the flush, so the wrapper counts as
    // closed even if Flush throws.
    if (!closed_) {
        closed_ = true;
        // The inner stream's buffered bytes still belong to whoever owns it; only flush them.
        if (stream_.CanWrite()) {
            stream_.Flush();
        }
    }
}

}  // namespace Zanvo::Common::Utility
