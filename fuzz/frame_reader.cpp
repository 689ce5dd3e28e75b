// Feeds arbitrary bytes to the tamper-proof frame reader. Whatever the bytes, the reader either
// refuses them with a frame error or accepts exactly a frame that the writer would have written
// for the payload it returns.

#include "common/utility/Exceptions.h"
#include "common/utility/MemoryStream.h"
#include "common/utility/StreamExtensions.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace Zanvo::Common::Utility;

namespace {

const std::uint8_t SALT[] = {'f', 'u', 'z', 'z'};

std::vector<std::uint8_t> Frame(const std::vector<std::uint8_t>& payload) {
    MemoryStream out;
    StreamExtensions::WriteTamperProofData(out, [&](Stream& s) { s.Write(payload); }, SALT);
    return out.ToArray();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    // The first byte picks how much of the payload the callback reads itself: all of it (as the raw
    // loads do), nothing, or a part.
    const std::size_t wanted = data[0] % 4 == 0 ? SIZE_MAX : data[0] % 4 == 1 ? 0 : data[0];
    std::vector<std::uint8_t> bytes(data + 1, data + size);
    MemoryStream input(bytes);
    std::vector<std::uint8_t> payload;
    try {
        StreamExtensions::ReadTamperProofData(
            input,
            [&](Stream& s) {
                if (wanted == SIZE_MAX) {
                    payload = StreamExtensions::ReadAllBytes(s);
                    return;
                }
                std::uint8_t block[64];
                while (payload.size() < wanted) {
                    const std::size_t got = s.Read(std::span<std::uint8_t>(block, sizeof block));
                    if (got == 0) {
                        break;
                    }
                    payload.insert(payload.end(), block, block + got);
                }
            },
            SALT);
    } catch (const InvalidTamperProofDataException&) {
        return 0;
    }
    if (wanted == SIZE_MAX) {
        const std::vector<std::uint8_t> expected = Frame(payload);
        if (bytes.size() < expected.size() || std::memcmp(bytes.data(), expected.data(), expected.size()) != 0) {
            std::abort();
        }
    }
    return 0;
}
