/*
 * Tests the checksum helpers and the stream wrappers against in-memory data. MemoryStream plays
 * the seekable stream whose contents and position can be inspected, while TrickleStream plays one
 * that cannot seek and returns short reads. A test lays a wrapper over one of these, drives it,
 * and checks the result and often the state of the stream underneath. Refusals are checked by
 * exception type and, through MessageOf, by exact text.
 */
#include "common/utility/BoundedInputStream.h"
#include "common/utility/Checksum.h"
#include "common/utility/Exceptions.h"
#include "common/utility/HexUtil.h"
#include "common/utility/KeepOpenStream.h"
#include "common/utility/MemoryStream.h"
#include "common/utility/SHA1Stream.h"
#include "common/utility/StreamBuffer.h"
#include "common/utility/StreamExtensions.h"
#include "common/utility/TempDirectory.h"
#include "common/utility/UnbufferedStreamReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <istream>
#include <ostream>
#include <string>

using namespace Zanvo::Common::Utility;
using utility_test::Bytes;
using utility_test::Text;

namespace {

// Hands out at most `piece` bytes (by default one) per Read and cannot seek: the worst case for
// readers that must not over-read or that rely on Read filling the buffer.
class TrickleStream : public Stream {
public:
    // piece must be at least 1: with 0, Read would return 0 while data remains, which a caller
    // takes for the end.
    explicit TrickleStream(std::vector<std::uint8_t> bytes, std::size_t piece = 1)
        : bytes_(std::move(bytes)), piece_(piece) {}
    bool CanRead() const override { return true; }
    using Stream::Read;
    // The using-declaration keeps the other Read overloads of Stream visible, which this override
    // would otherwise hide. With 6 bytes left, a piece of 4 and a buffer of 5, successive calls
    // hand out 4, then 2, then 0.
    std::size_t Read(std::span<std::uint8_t> buffer) override {
        if (buffer.empty() || position_ == bytes_.size()) {
            return 0;
        }
        const std::size_t count = std::min({buffer.size(), piece_, bytes_.size() - position_});
        std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(position_), count, buffer.begin());
        position_ += count;
        return count;
    }
    std::size_t position() const { return position_; }

private:
    std::vector<std::uint8_t> bytes_;
    std::size_t piece_;
    std::size_t position_ = 0;
};

// Returns what() of the thrown E, or "(no error)" when nothing is thrown; an exception of another
// type escapes and fails the test.
template <class E>
std::string MessageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const E& e) {
        return e.what();
    }
    return "(no error)";
}

}  // namespace

TEST(Checksum, KnownDigestsAndCrc) {
    EXPECT_EQ(HexUtil::ToHex(Checksum::ComputeSHA1("abc")), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(HexUtil::ToHex(Checksum::ComputeMD5("abc")), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(HexUtil::ToHex(Checksum::ComputeSHA256("abc"), false),
              "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD");
    // The same text in another encoding is other bytes, hence another digest.
    EXPECT_EQ(Checksum::ComputeSHA1(Bytes(std::string_view("a\0b\0c\0", 6))), Checksum::ComputeSHA1("abc", Encoding::Unicode));
    EXPECT_EQ(Checksum::ComputeCrc32(Bytes("123456789")), 0xCBF43926u);
    // Starting at 2 and taking 9 bytes leaves out both the xx and the yy; in the next check 2 + 2
    // exceeds the 3 bytes given.
    EXPECT_EQ(Checksum::ComputeCrc32(Bytes("xx123456789yy"), 2, 9), 0xCBF43926u);
    EXPECT_THROW(Checksum::ComputeCrc32(Bytes("abc"), 2, 2), ArgumentOutOfRangeException);
    TrickleStream stream(Bytes("123456789"));
    EXPECT_EQ(Checksum::ComputeCrc32(stream), 0xCBF43926u);
    EXPECT_EQ(HexUtil::ToHex(std::vector<std::uint8_t>{0x0F, 0xA0}, true), "0fa0");
}

TEST(SHA1Stream, DigestIsSaltThenDataWhateverThePieceSizes) {
    std::vector<std::uint8_t> data(1000);
    for (std::size_t i = 0; i < data.size(); ++i) {
        // The factor 31 is odd, so the pattern runs through all 256 byte values before it repeats.
        data[i] = static_cast<std::uint8_t>(i * 31);
    }
    const std::vector<std::uint8_t> salt = Bytes("salt");
    std::vector<std::uint8_t> salted = salt;
    salted.insert(salted.end(), data.begin(), data.end());
    const std::vector<std::uint8_t> expected = Checksum::ComputeSHA1(salted);
    // Sizes just below, at and just above the buffer size of 128 cover a piece that nearly fills
    // it, matches it or exceeds it; 1000 is the whole input at once.
    for (const std::size_t piece : {1u, 7u, 127u, 128u, 129u, 1000u}) {
        for (const int bufferSize : {0, 128}) {
            MemoryStream sink;
            SHA1Stream writer(sink, SHA1Stream::Mode::Write, salt, bufferSize);
            for (std::size_t at = 0; at < data.size(); at += piece) {
                // The last piece may be shorter: with pieces of 7, 142 full ones cover 994 bytes
                // and 6 remain.
                writer.Write(std::span<const std::uint8_t>(data).subspan(at, std::min(piece, data.size() - at)));
            }
            writer.FinalizeHash();
            EXPECT_EQ(writer.Hash(), expected) << "write pieces of " << piece << ", buffer " << bufferSize;
            // The salt enters the hash only; the inner stream receives the data alone.
            EXPECT_EQ(sink.Bytes(), data);

            MemoryStream source(data);
            SHA1Stream reader(source, SHA1Stream::Mode::Read, salt, bufferSize);
            std::vector<std::uint8_t> block(piece);
            while (reader.Read(block) > 0) {
            }
            reader.FinalizeHash();
            EXPECT_EQ(reader.Hash(), expected) << "read pieces of " << piece << ", buffer " << bufferSize;
        }
    }
}

TEST(SHA1Stream, MisuseIsRefusedWithItsMessage) {
    MemoryStream inner;
    SHA1Stream writer(inner, SHA1Stream::Mode::Write);
    std::vector<std::uint8_t> buffer(4);
    EXPECT_EQ(MessageOf<NotSupportedException>([&] { writer.Read(buffer); }), "Stream is not readable.");
    // The digest can be had only between FinalizeHash and Close, and FinalizeHash may run once;
    // the calls below walk through that order.
    EXPECT_EQ(MessageOf<InvalidOperationException>([&] { writer.Hash(); }), "Hash not finalized.");
    writer.FinalizeHash();
    EXPECT_EQ(MessageOf<InvalidOperationException>([&] { writer.FinalizeHash(); }), "Hash already finalized.");
    writer.Close();
    EXPECT_EQ(MessageOf<ObjectDisposedException>([&] { writer.Hash(); }), "Object is disposed.");
    EXPECT_FALSE(inner.CanRead()) << "closing the hashing stream closes the inner one";

    MemoryStream other;
    SHA1Stream reader(other, SHA1Stream::Mode::Read);
    EXPECT_EQ(MessageOf<NotSupportedException>([&] { reader.Write(buffer); }), "Stream is not writable.");
    EXPECT_EQ(MessageOf<ArgumentException>([&] { SHA1Stream(other, static_cast<SHA1Stream::Mode>(2)); }),
              "Invalid value");
    TrickleStream readOnly({});
    EXPECT_EQ(MessageOf<ArgumentException>([&] { SHA1Stream(readOnly, SHA1Stream::Mode::Write); }),
              "Stream is not writable");
}

TEST(BoundedInputStream, NeverYieldsMoreThanItsLength) {
    MemoryStream inner(Bytes("0123456789"));
    BoundedInputStream bounded(inner, 4);
    std::vector<std::uint8_t> buffer(10);
    EXPECT_EQ(bounded.Read(buffer, 0, 3), 3u);
    // Three of the 4 allowed bytes are gone, so a request for 7 yields 1 and the next yields 0,
    // though the inner stream still holds six.
    EXPECT_EQ(bounded.Read(buffer, 3, 7), 1u);
    EXPECT_EQ(bounded.Read(buffer), 0u);
    EXPECT_EQ(bounded.NumberOfBytesRead(), 4);
    EXPECT_EQ(inner.Position(), 4);
    EXPECT_EQ(MessageOf<ArgumentException>([&] { bounded.Read(buffer, 0, -1); }), "Value cannot be negative.");
    EXPECT_EQ(MessageOf<ArgumentException>([&] { bounded.Read(buffer, 8, 3); }),
              "Buffer too small for the given offset and count.");
    EXPECT_FALSE(bounded.CanSeek());
    EXPECT_FALSE(bounded.CanWrite());
}

TEST(KeepOpenStream, ClosingItLeavesTheInnerStreamOpen) {
    MemoryStream inner;
    {
        KeepOpenStream keep(inner);
        keep.Write(Bytes("ab"));
        keep.Close();
        EXPECT_THROW(keep.Write(Bytes("c")), ObjectDisposedException);
    }
    // The refused c never reached the inner stream, or the text would end in two of them.
    inner.Write(Bytes("c"));
    EXPECT_EQ(Text(inner.Bytes()), "abc");
}

TEST(StreamExtensions, ReadFullyAndIntegers) {
    TrickleStream trickle(Bytes("abcdef"));
    std::vector<std::uint8_t> buffer(8, '.');
    StreamExtensions::ReadFully(trickle, buffer, 1, 4);
    EXPECT_EQ(Text(buffer), ".abcd...");
    // Only e and f are left, so 3 bytes cannot be filled.
    EXPECT_THROW(StreamExtensions::ReadFully(trickle, buffer, 0, 3), EndOfStreamException);
    EXPECT_THROW(StreamExtensions::ReadFully(trickle, buffer, 9, 0), ArgumentOutOfRangeException);
    EXPECT_THROW(StreamExtensions::ReadFully(trickle, buffer, 4, 5), ArgumentOutOfRangeException);

    MemoryStream numbers;
    StreamExtensions::WriteInt32(numbers, -2);
    StreamExtensions::WriteInt32(numbers, 0x01020304);
    // Integers are stored as little-endian two's complement: -2 is 0xFFFFFFFE and becomes FE FF FF
    // FF.
    EXPECT_EQ(numbers.Bytes(), (std::vector<std::uint8_t>{0xFE, 0xFF, 0xFF, 0xFF, 4, 3, 2, 1}));
    numbers.SetPosition(0);
    EXPECT_EQ(StreamExtensions::ReadInt32(numbers), -2);
    EXPECT_EQ(StreamExtensions::ReadInt32(numbers), 0x01020304);
    EXPECT_THROW(StreamExtensions::ReadInt32(numbers), EndOfStreamException);

    std::vector<std::uint8_t> big(5000, 3);
    TrickleStream source(big);
    MemoryStream copy;
    EXPECT_EQ(StreamExtensions::CopyTo(source, copy), 5000);
    copy.SetPosition(10);
    EXPECT_EQ(StreamExtensions::ReadAllBytes(copy).size(), 4990u);

    // A stream that cannot seek, handing out odd-sized pieces across several internal blocks.
    std::vector<std::uint8_t> large(200000);
    for (std::size_t i = 0; i < large.size(); ++i) {
        // 251 is prime, so the pattern does not line up with power-of-two blocks: a lost block of
        // 4096 would shift the values by 80 and show.
        large[i] = static_cast<std::uint8_t>(i % 251);
    }
    TrickleStream slow(large, 1000);
    EXPECT_EQ(StreamExtensions::ReadAllBytes(slow), large);
}

TEST(UnbufferedStreamReader, ConsumesNothingBeyondTheLastCharacter) {
    // "é" is two bytes, "€" three, "😀" four.
    const std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z";
    TrickleStream trickle(Bytes(text));
    UnbufferedStreamReader reader(trickle);
    EXPECT_EQ(reader.Read(), 'a');
    // A stream that cannot seek cannot take the character back, so the reader has to hold it for
    // the next Read.
    EXPECT_EQ(reader.Peek(), 0xE9);
    EXPECT_EQ(reader.Read(), 0xE9);
    // 1 byte for the first character and 2 for the second; a reader that fetched ahead would show
    // more.
    EXPECT_EQ(trickle.position(), 3u);
    EXPECT_EQ(reader.Read(), 0x20AC);
    EXPECT_EQ(trickle.position(), 6u);
    EXPECT_EQ(reader.Read(), 0x1F600);
    EXPECT_EQ(reader.Read(), 'z');
    EXPECT_EQ(reader.Peek(), -1);
    EXPECT_EQ(reader.Read(), -1);

    // A seekable stream is peeked without moving it.
    MemoryStream seekable(Bytes("xy"));
    UnbufferedStreamReader seeking(seekable);
    EXPECT_EQ(seeking.Peek(), 'x');
    EXPECT_EQ(seekable.Position(), 0);
    EXPECT_EQ(seeking.ReadToEnd(), "xy");

    // The last four bytes are the surrogates D83D and DE00: 0x10000 + (0x3D << 10) + 0x200 =
    // 0x1F600, returned as four UTF-8 bytes.
    MemoryStream utf16(std::vector<std::uint8_t>{'h', 0, 'i', 0, 0x3D, 0xD8, 0x00, 0xDE});
    UnbufferedStreamReader wide(utf16, Encoding::Unicode);
    EXPECT_EQ(wide.ReadToEnd(), "hi\xF0\x9F\x98\x80");
}

TEST(StreamBuffer, CarriesStandardStreamsOverOurs) {
    MemoryStream memory;
    {
        // The 29 characters written exceed the buffer size of 8, so data has to move on to the
        // memory stream before the flush as well as at it.
        StreamBuffer buffer(memory, 8);
        std::ostream out(&buffer);
        out << "value " << 42 << ' ' << std::string(20, 'x');
        out.flush();
        EXPECT_EQ(Text(memory.Bytes()), "value 42 " + std::string(20, 'x'));
    }
    memory.SetPosition(0);
    StreamBuffer seekable(memory, 4);
    std::istream in(&seekable);
    std::string word;
    int number = 0;
    in >> word >> number;
    EXPECT_EQ(word, "value");
    EXPECT_EQ(number, 42);
    EXPECT_EQ(in.tellg(), 8) << "the position counts what was taken, not what was buffered";
    // Seeking must discard what was buffered; from offset 2 the rest of the first word is lue.
    in.seekg(2);
    in >> word;
    EXPECT_EQ(word, "lue");

    TrickleStream trickle(Bytes("a b"));
    StreamBuffer forward(trickle);
    std::istream pipe(&forward);
    EXPECT_EQ(pipe.tellg(), -1);
    // Extraction does nothing on a stream in an error state, so any state left by the failed tellg
    // is cleared first.
    pipe.clear();
    std::string a, b;
    pipe >> a >> b;
    EXPECT_EQ(a + b, "ab");
}
