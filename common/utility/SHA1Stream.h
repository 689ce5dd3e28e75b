#pragma once

#include "common/utility/Digest.h"
#include "common/utility/Stream.h"

#include <optional>
#include <vector>

namespace Zanvo::Common::Utility {

// Passes bytes through to or from the inner stream and digests them, salt first. Close() closes
// the inner stream; destroying it leaves the inner stream alone.
class SHA1Stream : public Stream {
public:
    enum class Mode { Read = 0, Write = 1 };

    SHA1Stream(Stream& stream, Mode mode, std::span<const std::uint8_t> saltBytes = {}, int bufferSize = 128);

    bool CanRead() const override { return !disposed_ && mode_ == Mode::Read; }
    bool CanWrite() const override { return !disposed_ && mode_ == Mode::Write; }
    bool CanSeek() const override { return false; }

    using Stream::Read;
    using Stream::Write;
    std::size_t Read(std::span<std::uint8_t> buffer) override;
    void Write(std::span<const std::uint8_t> data) override;
    void Flush() override;
    void Close() override;

    void FinalizeHash();
    const std::vector<std::uint8_t>& Hash() const;
    static constexpr int HashSize = 160;  // bits

private:
    void CheckDisposed() const;
    void Feed(std::span<const std::uint8_t> data);

    Stream& stream_;
    Mode mode_;
    Digest digest_{DigestKind::SHA1};
    std::vector<std::uint8_t> buffer_;
    std::size_t buffered_ = 0;
    std::optional<std::vector<std::uint8_t>> hash_;
    bool disposed_ = false;
};

}  // namespace Zanvo::Common::Utility
