#pragma once

#include "common/utility/Stream.h"

namespace Zanvo::Common::Utility {

// Reads through to the inner stream but never yields more than `length` bytes in all.
// Closing it closes the inner stream.
class BoundedInputStream : public Stream {
public:
    BoundedInputStream(Stream& stream, std::int64_t length);

    bool CanRead() const override { return !closed_; }

    using Stream::Read;
    std::size_t Read(std::span<std::uint8_t> buffer) override;
    void Close() override;

    std::int64_t NumberOfBytesRead() const { return read_; }

private:
    Stream& stream_;
    std::int64_t length_;
    std::int64_t read_ = 0;
    bool closed_ = false;
};

}  // namespace Zanvo::Common::Utility
