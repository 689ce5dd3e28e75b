/*
 * Computes a digest of the salt and the data while that data passes through to or from another
 * stream. Read and Write hand the bytes to Feed, which gathers small pieces in a buffer before
 * they reach the digest. After the last byte FinalizeHash must run, then Hash, and both must come
 * before Close.
 */
#include "common/utility/SHA1Stream.h"

#include "common/utility/Exceptions.h"

#include <cstring>

namespace Zanvo::Common::Utility {

SHA1Stream::SHA1Stream(Stream& stream, Mode mode, std::span<const std::uint8_t> saltBytes, int bufferSize)
    : stream_(stream), mode_(mode) {
    if (mode == Mode::Read) {
        if (!stream.CanRead()) {
            throw ArgumentException("Stream is not readable.", "stream");
        }
    } else if (mode == Mode::Write) {
        if (!stream.CanWrite()) {
            throw ArgumentException("Stream is not writable", "stream");
        }
    } else {
        throw ArgumentException("Invalid value", "mode");
    }
    // Zero is allowed: each piece then goes straight to the digest.
    if (bufferSize < 0) {
        throw ArgumentOutOfRangeException("bufferSize", "Value cannot be negative.");
    }
    buffer_.resize(static_cast<std::size_t>(bufferSize));
    digest_.Update(saltBytes);
}

void SHA1Stream::CheckDisposed() const {
    if (disposed_) {
        throw ObjectDisposedException();
    }
}

void SHA1Stream::Feed(std::span<const std::uint8_t> data) {
    if (hash_) {
        throw InvalidOperationException("Hash already finalized.");
    }
    if (data.empty()) {
        return;
    }
    // With a 128-byte buffer holding 100 bytes, 28 more still fit. Another 50 would push the 100
    // into the digest and start the buffer again, and 200 would then bypass it.
    if (buffered_ + data.size() <= buffer_.size()) {
        std::memcpy(buffer_.data() + buffered_, data.data(), data.size());
        buffered_ += data.size();
        return;
    }
    // The buffered bytes came earlier, so they must be digested before the new ones.
    digest_.Update(std::span<const std::uint8_t>(buffer_.data(), buffered_));
    buffered_ = 0;
    if (data.size() > buffer_.size()) {
        digest_.Update(data);
    } else {
        std::memcpy(buffer_.data(), data.data(), data.size());
        buffered_ = data.size();
    }
}

std::size_t SHA1Stream::Read(std::span<std::uint8_t> buffer) {
    CheckDisposed();
    if (mode_ != Mode::Read) {
        throw NotSupportedException("Stream is not readable.");
    }
    // Only the bytes actually read are hashed, not the whole buffer.
    const std::size_t got = stream_.Read(buffer);
    Feed(std::span<const std::uint8_t>(buffer.data(), got));
    return got;
}

void SHA1Stream::Write(std::span<const std::uint8_t> data) {
    CheckDisposed();
    if (mode_ != Mode::Write) {
        throw NotSupportedException("Stream is not writable.");
    }
    stream_.Write(data);
    Feed(data);
}

void SHA1Stream::Flush() {
    CheckDisposed();
    if (mode_ == Mode::Write) {
        stream_.Flush();
    }
}

void SHA1Stream::FinalizeHash() {
    CheckDisposed();
    if (hash_) {
        throw InvalidOperationException("Hash already finalized.");
    }
    // Adds the tail that Feed still holds; without it the last bytes would be missing from the
    // hash.
    digest_.Update(std::span<const std::uint8_t>(buffer_.data(), buffered_));
    buffered_ = 0;
    hash_ = digest_.Finish();
}

const std::vector<std::uint8_t>& SHA1Stream::Hash() const {
    CheckDisposed();
    if (!hash_) {
        throw InvalidOperationException("Hash not finalized.");
    }
    return *hash_;
}

void SHA1Stream::Close() {
    if (disposed_) {
        return;
    }
    // Set first, so a repeated Close returns early even if closing the inner stream threw.
    disposed_ = true;
    stream_.Close();
}

}  // namespace Zanvo::Common::Utility
