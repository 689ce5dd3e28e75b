/*
 * Declares a wrapper with its own closed state on top of a borrowed stream. Position and length
 * are the inner stream's, so reading through either one moves both.
 */
#pragma once

#include "common/utility/Stream.h"

namespace Zanvo::Common::Utility {

// Forwards everything to the inner stream, except that closing it leaves the inner stream open.
class KeepOpenStream : public Stream {
public:
    explicit KeepOpenStream(Stream& stream) : stream_(stream) {}

    // After Close the capability queries answer false, where the other operations throw.
    bool CanRead() const override { return !closed_ && stream_.CanRead(); }
    bool CanWrite() const override { return !closed_ && stream_.CanWrite(); }
    bool CanSeek() const override { return !closed_ && stream_.CanSeek(); }

    using Stream::Read;
    using Stream::Write;
    std::size_t Read(std::span<std::uint8_t> buffer) override;
    void Write(std::span<const std::uint8_t> data) override;
    void Flush() override;
    std::int64_t Seek(std::int64_t offset, SeekOrigin origin) override;
    std::int64_t Length() const override;
    std::int64_t Position() const override;
    void Close() override;

private:
    void CheckOpen() const;

    // Not owned: the inner stream must outlive the wrapper.
    Stream& stream_;
    bool closed_ = false;
};

}  // namespace Zanvo::Common::Utility
