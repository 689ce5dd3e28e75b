#pragma once

#include "common/utility/Stream.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

namespace Zanvo::Common::Utility {

// Payload callbacks of the tamper-proof frame. A reading callback that produces a value uses the
// templated forms below, which hand the value back.
using WriteDataFunc = std::function<void(Stream& outputStream)>;
using ReadDataFunc = std::function<void(Stream& inputStream)>;

class StreamExtensions {
public:
    // The tamper-proof frame: int32 20, SHA-1 of (salt, payload), int32 payload length, payload.
    static void WriteTamperProofData(Stream& outputStream, const WriteDataFunc& writeDataFunc,
                                     std::span<const std::uint8_t> saltBytes = {});
    // Raises InvalidTamperProofDataException when the frame does not verify, also when the
    // callback failed on data that turned out to be damaged.
    static void ReadTamperProofData(Stream& inputStream, const ReadDataFunc& readDataFunc,
                                    std::span<const std::uint8_t> saltBytes = {});

    template <class F>
        requires(!std::is_void_v<std::invoke_result_t<F&, Stream&>>)
    static auto ReadTamperProofData(Stream& inputStream, F&& readDataFunc, std::span<const std::uint8_t> saltBytes = {}) {
        std::optional<std::invoke_result_t<F&, Stream&>> result;
        ReadTamperProofData(
            inputStream, ReadDataFunc([&](Stream& stream) { result.emplace(readDataFunc(stream)); }), saltBytes);
        return std::move(*result);
    }

    // Returns the number of bytes copied.
    static std::int64_t CopyTo(Stream& stream, Stream& destination);
    // Raises EndOfStreamException when the stream ends before `count` bytes.
    static void ReadFully(Stream& s, std::span<std::uint8_t> buffer);
    static void ReadFully(Stream& s, std::span<std::uint8_t> buffer, std::int64_t offset, std::int64_t count);
    static std::vector<std::uint8_t> ReadAllBytes(Stream& stream);
    static std::int32_t ReadInt32(Stream& inputStream);
    static void WriteInt32(Stream& outputStream, std::int32_t value);
};

}  // namespace Zanvo::Common::Utility
