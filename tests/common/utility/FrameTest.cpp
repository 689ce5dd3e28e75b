/*
 * Checks the byte layout of a tamper-proof frame and how damaged frames are refused. The helpers
 * run the writer and the reader over memory streams with a shared default salt, and turn a refusal
 * into its message so that tests can compare texts. Most tests build a good frame, alter a copy
 * and look at the resulting error. They index straight into the bytes: signature at 0 to 3, digest
 * at 4 to 23, little-endian payload length at 24 to 27, payload from 28 on. A change to that
 * layout therefore breaks these offsets too.
 */
#include "common/utility/Exceptions.h"
#include "common/utility/MemoryStream.h"
#include "common/utility/SHA1Stream.h"
#include "common/utility/StreamExtensions.h"
#include "common/utility/TempDirectory.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace Zanvo::Common::Utility;
using utility_test::Bytes;
using utility_test::Text;

namespace {

const std::vector<std::uint8_t> SALT = Bytes("pepper");

// Goes through the callback form of the writer, so the result holds the 28-byte header as well as
// the payload.
std::vector<std::uint8_t> Frame(const std::vector<std::uint8_t>& payload, std::span<const std::uint8_t> salt = SALT) {
    MemoryStream out;
    StreamExtensions::WriteTamperProofData(out, [&](Stream& s) { s.Write(payload); }, salt);
    return out.ToArray();
}

// Takes the frame by value and moves it into the stream, so callers can go on damaging or
// comparing their own copy.
std::vector<std::uint8_t> ReadFrame(std::vector<std::uint8_t> frame, std::span<const std::uint8_t> salt = SALT) {
    MemoryStream in(std::move(frame));
    return StreamExtensions::ReadTamperProofData(in, [](Stream& s) { return StreamExtensions::ReadAllBytes(s); }, salt);
}

// The message of the frame error, or nothing when the frame was accepted.
std::optional<std::string> FrameError(std::vector<std::uint8_t> frame, std::span<const std::uint8_t> salt = SALT) {
    // An exception of another type is not caught here; it escapes and fails the calling test
    // instead of passing for a refusal.
    try {
        ReadFrame(std::move(frame), salt);
        return std::nullopt;
    } catch (const InvalidTamperProofDataException& e) {
        return std::string(e.what());
    }
}

// A stream that cannot seek, to take the collect-in-memory path of the writer.
class ForwardOnlyStream : public Stream {
public:
    bool CanWrite() const override { return true; }
    using Stream::Write;
    // Appends, so the collected bytes show the exact order in which the writer emitted them.
    void Write(std::span<const std::uint8_t> data) override { bytes.insert(bytes.end(), data.begin(), data.end()); }
    std::vector<std::uint8_t> bytes;
};

}  // namespace

TEST(TamperProofFrame, LayoutIsSignatureDigestLengthPayload) {
    const std::vector<std::uint8_t> payload = Bytes("hello");
    const std::vector<std::uint8_t> frame = Frame(payload);
    ASSERT_EQ(frame.size(), 28u + payload.size());
    EXPECT_EQ(std::vector<std::uint8_t>(frame.begin(), frame.begin() + 4), (std::vector<std::uint8_t>{20, 0, 0, 0}));
    // The digest covers the salt followed by the payload, here "pepperhello". It is recomputed
    // independently of the frame writer, and FinalizeHash() has to come before Hash() is read.
    std::vector<std::uint8_t> salted = SALT;
    salted.insert(salted.end(), payload.begin(), payload.end());
    MemoryStream sink;
    SHA1Stream digest(sink, SHA1Stream::Mode::Write);
    digest.Write(salted);
    digest.FinalizeHash();
    EXPECT_EQ(std::vector<std::uint8_t>(frame.begin() + 4, frame.begin() + 24), digest.Hash());
    EXPECT_EQ(std::vector<std::uint8_t>(frame.begin() + 24, frame.begin() + 28), (std::vector<std::uint8_t>{5, 0, 0, 0}));
    EXPECT_EQ(Text(ReadFrame(frame)), "hello");

    // A stream that cannot seek gets the very same bytes.
    ForwardOnlyStream forward;
    StreamExtensions::WriteTamperProofData(forward, [&](Stream& s) { s.Write(payload); }, SALT);
    EXPECT_EQ(forward.bytes, frame);
}

// With no payload the frame is the header alone, and the reader must still accept it.
TEST(TamperProofFrame, EmptyPayloadIs28BytesAndReadsBackEmpty) {
    const std::vector<std::uint8_t> frame = Frame({});
    EXPECT_EQ(frame.size(), 28u);
    EXPECT_TRUE(ReadFrame(frame).empty());
}

// The callback consumes 2 of 1000 bytes. Flipping the lowest bit of the last byte turns a 7 into a
// 6 far behind the point where the callback stopped, and the read must still fail: the reader has
// to digest the unread rest itself.
TEST(TamperProofFrame, CallbackThatReadsPartOfThePayloadStillVerifiesAll) {
    std::vector<std::uint8_t> frame = Frame(std::vector<std::uint8_t>(1000, 7));
    auto firstTwo = [](Stream& s) {
        std::vector<std::uint8_t> two(2);
        StreamExtensions::ReadFully(s, two);
        return two;
    };
    MemoryStream good(frame);
    EXPECT_EQ(StreamExtensions::ReadTamperProofData(good, firstTwo, SALT), (std::vector<std::uint8_t>{7, 7}));
    frame.back() ^= 1;
    MemoryStream bad(frame);
    EXPECT_THROW(StreamExtensions::ReadTamperProofData(bad, firstTwo, SALT), InvalidTamperProofDataException);
}

TEST(TamperProofFrame, WrongSaltLengthOrSignatureIsRefusedWithItsMessage) {
    const std::vector<std::uint8_t> frame = Frame(Bytes("payload"));
    EXPECT_EQ(FrameError(frame, Bytes("salt")), "Incorrect tamper proof checksum.");
    // An empty salt leaves the digest over the payload alone, which differs from the salted one.
    EXPECT_EQ(FrameError(frame, {}), "Incorrect tamper proof checksum.");

    // The payload has 7 bytes. A stored length of 8 asks for more than the stream holds, so the
    // size check refuses it; 6 fits, but the digest over 6 bytes no longer matches.
    std::vector<std::uint8_t> longer = frame;
    longer[24] = 8;
    EXPECT_EQ(FrameError(longer), "Incorrect tamper proof data size.");
    std::vector<std::uint8_t> shorter = frame;
    shorter[24] = 6;
    EXPECT_EQ(FrameError(shorter), "Incorrect tamper proof checksum.");
    // The length bytes become 7, 0, 0, 0x80. With the top bit set this is -2147483641 as a signed
    // 32-bit value, and it must end in the size error.
    std::vector<std::uint8_t> negative = frame;
    negative[27] = 0x80;
    EXPECT_EQ(FrameError(negative), "Incorrect tamper proof data size.");
    std::vector<std::uint8_t> signature = frame;
    signature[0] = 21;
    EXPECT_EQ(FrameError(signature), "Invalid tamper proof data signature.");
}

TEST(TamperProofFrame, EveryTruncationAndEveryBitFlipIsRefused) {
    const std::vector<std::uint8_t> frame = Frame(Bytes("a small payload"));
    for (std::size_t length = 0; length < frame.size(); ++length) {
        const std::vector<std::uint8_t> cut(frame.begin(), frame.begin() + static_cast<std::ptrdiff_t>(length));
        const std::optional<std::string> error = FrameError(cut);
        ASSERT_TRUE(error.has_value()) << "truncated to " << length;
        // Below 4 bytes the signature is incomplete. From 4 on, a cut inside the digest, the
        // length or the payload is reported as a size error, never as a checksum error.
        EXPECT_EQ(*error, length < 4 ? "Invalid tamper proof data signature." : "Incorrect tamper proof data size.")
            << "truncated to " << length;
    }
    for (std::size_t bit = 0; bit < frame.size() * 8; ++bit) {
        std::vector<std::uint8_t> flipped = frame;
        flipped[bit / 8] ^= static_cast<std::uint8_t>(1u << (bit % 8));
        const std::optional<std::string> error = FrameError(flipped);
        ASSERT_TRUE(error.has_value()) << "bit " << bit;
        // The 15-byte payload gives 43 bytes, so 344 flips. In the length field the outcome
        // depends on the bit: 15 can become 14, which fits and fails the digest, or 31, which
        // exceeds the data and fails the size check. Hence both messages are allowed there.
        const std::size_t byte = bit / 8;
        if (byte < 4) {
            EXPECT_EQ(*error, "Invalid tamper proof data signature.") << "bit " << bit;
        } else if (byte >= 24 && byte < 28) {
            EXPECT_TRUE(*error == "Incorrect tamper proof data size." || *error == "Incorrect tamper proof checksum.")
                << "bit " << bit << ": " << *error;
        } else {
            EXPECT_EQ(*error, "Incorrect tamper proof checksum.") << "bit " << bit;
        }
    }
}

TEST(TamperProofFrame, CallbackTrippingOverDamagedDataGetsTheFrameError) {
    std::vector<std::uint8_t> frame = Frame(Bytes("0123456789"));
    // Index 28 is the first payload byte, so parse meets 'x' in place of '0' and throws before the
    // digest is known to be wrong. The reader must report the damage rather than the parse error
    // it caused.
    frame[28] = 'x';
    MemoryStream in(frame);
    auto parse = [](Stream& s) {
        if (s.ReadByte() != '0') {
            throw std::runtime_error("parse error");
        }
        return 0;
    };
    try {
        StreamExtensions::ReadTamperProofData(in, parse, SALT);
        FAIL() << "damaged frame accepted";
    } catch (const InvalidTamperProofDataException& e) {
        EXPECT_STREQ(e.what(), "Incorrect tamper proof checksum.");
    }
    // On a good frame the callback's own error comes through.
    MemoryStream good(Frame(Bytes("x")));
    EXPECT_THROW(StreamExtensions::ReadTamperProofData(good, parse, SALT), std::runtime_error);
}

// Closing the stream handed to a callback must not close the outer one, on writing or on reading.
TEST(TamperProofFrame, CallbackClosingItsStreamLeavesTheFileOpen) {
    MemoryStream out;
    StreamExtensions::WriteTamperProofData(out, [](Stream& s) {
        s.Write(Bytes("abc"));
        s.Close();
    });
    out.Write(Bytes("!"));  // still open
    // Leaves out the trailing "!", which was written only to show that the stream still accepts
    // data and is not part of the frame.
    MemoryStream in(std::vector<std::uint8_t>(out.Bytes().begin(), out.Bytes().end() - 1));
    EXPECT_EQ(Text(StreamExtensions::ReadTamperProofData(in, [](Stream& s) {
                  auto bytes = StreamExtensions::ReadAllBytes(s);
                  s.Close();
                  return bytes;
              })),
              "abc");
    // An empty callback is refused with an exception of its own.
    EXPECT_THROW(StreamExtensions::WriteTamperProofData(out, WriteDataFunc()), ArgumentNullException);
}
