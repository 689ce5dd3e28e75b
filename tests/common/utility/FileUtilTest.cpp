/*
 * Runs FileUtil against real files in a temporary directory: saving to numbered slots, loading the
 * newest copy that verifies, replacing a file through renames, and reading string dictionaries.
 * The fixture holds the directory, the base path and the captured log lines. Which file counts as
 * newest depends on its last write time, so tests set ages with Touch between saves. Damage is
 * produced by building frames with false lengths, flipping a byte or limiting how much a stream
 * may write.
 */
#include "common/utility/Checksum.h"
#include "common/utility/Exceptions.h"
#include "common/utility/FileStream.h"
#include "common/utility/FileUtil.h"
#include "common/utility/LibraryLog.h"
#include "common/utility/MemoryStream.h"
#include "common/utility/StreamExtensions.h"
#include "common/utility/TempDirectory.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace Zanvo::Common::Utility;
using utility_test::Bytes;
using utility_test::TempDirectory;
using utility_test::Text;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

class FileUtilTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink captures this fixture and is installed through a static call, so it outlives
        // the test unless TearDown puts the previous one back; a later log line would then write
        // into a destroyed vector.
        previousSink = LibraryLog::SetSink([this](LibraryLog::Level, std::string_view line) { log.emplace_back(line); });
    }
    void TearDown() override {
        LibraryLog::SetSink(previousSink);
        // Lifts the write limit even when a test ends early, so that it cannot make saves in later
        // tests fail.
        FileStream::SetWriteLimitForTesting(-1);
    }

    // Sets the age explicitly, because files saved in quick succession may get equal times and
    // then have no clear order.
    void Touch(const fs::path& path, std::chrono::seconds age) const {
        FileUtil::SetLastWriteTimeUtc(path, std::chrono::system_clock::now() - age);
    }

    // Reads one file directly, without the fallback to other copies that Load has. An empty result
    // means that this very file did not load.
    std::optional<std::string> Slot(const std::string& name) const {
        auto payload = FileUtil::TryLoadFile(temp / name, Bytes("secret"));
        return payload ? std::optional<std::string>(Text(*payload)) : std::nullopt;
    }

    TempDirectory temp;
    // Must stay below temp: members are initialised in the order of declaration, and this one uses
    // the directory.
    fs::path base = temp / "profile";
    std::vector<std::string> log;
    LibraryLog::Sink previousSink;
};

// Lays out a frame as digest length, SHA-1 digest, payload length and payload. The digest is
// always the right one for the payload, so only the two lengths passed in can be false.
std::vector<std::uint8_t> RawFrame(std::int32_t digestLength, std::int32_t length, const std::vector<std::uint8_t>& payload) {
    MemoryStream out;
    StreamExtensions::WriteInt32(out, digestLength);
    out.Write(Checksum::ComputeSHA1(payload));
    StreamExtensions::WriteInt32(out, length);
    out.Write(payload);
    return out.ToArray();
}

// The payload ends the frame, so changing its last bit leaves the lengths valid and breaks only
// the digest check. The file must not be empty, and a second call would undo the change.
void FlipLastByte(const fs::path& path) {
    std::vector<std::uint8_t> bytes = FileUtil::ReadAllBytes(path);
    bytes.back() ^= 1;
    FileUtil::WriteAllBytes(path, bytes);
}

}  // namespace

TEST_F(FileUtilTest, RedundantSavesCycleThroughTheSlots) {
    // Offset 0 and length -1 take the whole buffer. The 1 asks for one extra copy and the 3 is the
    // number of slots, so slots 0 and 1 are written and 2 stays free.
    FileUtil::Save(base, Bytes("first"), "secret", 0, -1, 1, 3);
    EXPECT_EQ(Slot("profile.0"), "first");
    EXPECT_EQ(Slot("profile.1"), "first");
    EXPECT_FALSE(fs::exists(temp / "profile.2"));
    Touch(temp / "profile.0", 20s);
    Touch(temp / "profile.1", 10s);

    // Offset 2 and length 6 cut second out of the buffer. Slot 1 is the newest, so writing goes on
    // at 2 and wraps round to 0, and one copy of the older data survives in slot 1.
    FileUtil::Save(base, Bytes("xxsecondxx"), "secret", 2, 6, 1, 3);
    EXPECT_EQ(Slot("profile.1"), "first");
    EXPECT_EQ(Slot("profile.2"), "second");
    EXPECT_EQ(Slot("profile.0"), "second");
    EXPECT_EQ(Text(FileUtil::Load(base, "secret")), "second");
    // The secret takes part in the check, so an intact file does not load with a different one.
    EXPECT_THROW(FileUtil::Load(base, "other secret"), IOException);
}

TEST_F(FileUtilTest, SlotFilesAreTheExactNameWithDigits) {
    // Only the first two names belong to the base path: the bare name, and the name with a dot and
    // digits. The others are near misses.
    for (const char* name : {"profile", "profile.3", "profile10.3", "profile.x", "profile.3a", "profile_old", "profile.+4"}) {
        std::ofstream(temp / name) << name;
    }
    Touch(temp / "profile", 5s);
    Touch(temp / "profile.3", 1s);
    // The newest comes first; passing true leaves out the file without a slot number.
    EXPECT_EQ(FileUtil::GetFilesForPath(base, false), (std::vector<fs::path>{temp / "profile.3", temp / "profile"}));
    EXPECT_EQ(FileUtil::GetFilesForPath(base, true), (std::vector<fs::path>{temp / "profile.3"}));
    // The base profile1 must not pick up profile10.3, which merely starts with the same letters.
    EXPECT_EQ(FileUtil::GetFilesForPath(temp / "profile1", false), std::vector<fs::path>{});
    EXPECT_EQ(FileUtil::GetMostRecentSlot(base, false), 3);
    EXPECT_EQ(FileUtil::GetFilesForPath(temp / "missing" / "x", false), std::vector<fs::path>{});

    struct Case {
        const char* path;
        int slot;
    };
    // Leading zeros are allowed, so 012 is slot 12. Signs are not digits, and a number too large
    // for int gives -1 and does not wrap.
    for (const Case& c : std::vector<Case>{{"a.3", 3}, {"a.012", 12}, {"a", -1}, {"a.x", -1}, {"a.+3", -1},
                                           {"a.-1", -1}, {"a.99999999999", -1}}) {
        EXPECT_EQ(FileUtil::GetSlotForPath(c.path), c.slot) << c.path;
    }
}

TEST_F(FileUtilTest, FutureTimestampsAreMovedBack) {
    FileUtil::Save(base, Bytes("x"), "secret", 0, -1, 1, 3);
    FileUtil::SetLastWriteTimeUtc(temp / "profile.1", std::chrono::system_clock::now() + 1h);
    EXPECT_EQ(FileUtil::GetMostRecentSlot(base, true), 1);
    EXPECT_LT(FileUtil::GetLastWriteTimeUtc(temp / "profile.1"), std::chrono::system_clock::now());
    // Slot 0 was written just now, yet it ends up more than 50 minutes old. It is moved back
    // together with the slot from the future, which keeps slot 1 the newest.
    EXPECT_LT(FileUtil::GetLastWriteTimeUtc(temp / "profile.0"), std::chrono::system_clock::now() - 50min);
}

TEST_F(FileUtilTest, LengthsFromTheFileAreChecked) {
    const std::vector<std::uint8_t> payload = Bytes("payload");
    const auto n = static_cast<std::int32_t>(payload.size());
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    const std::vector<Case> cases = {
        {"digest length 19", RawFrame(19, n, payload)},
        {"digest length -1", RawFrame(-1, n, payload)},
        {"negative payload length", RawFrame(20, -1, payload)},
        {"payload length one past the end", RawFrame(20, n + 1, payload)},
        {"payload length 2 GiB", RawFrame(20, 0x7FFFFFFF, payload)},
        {"cut in the header", std::vector<std::uint8_t>(10, 20)},
    };
    for (const Case& c : cases) {
        FileUtil::WriteAllBytes(base, c.bytes);
        // Cleared for each case, so that exactly one log line per rejected file can be required.
        log.clear();
        EXPECT_FALSE(FileUtil::TryLoadFile(base)) << c.what;
        ASSERT_EQ(log.size(), 1u) << c.what;
        EXPECT_EQ(log[0].rfind("[FileUtil] FileUtil.TryLoadFile: ", 0), 0u) << log[0];
    }
    // The same payload with true lengths loads, which shows that the lengths alone caused the
    // failures above.
    FileUtil::WriteAllBytes(base, RawFrame(20, n, payload));
    EXPECT_EQ(FileUtil::TryLoadFile(base), payload);
    EXPECT_THROW(FileUtil::Load(base, "wrong"), IOException);
}

TEST_F(FileUtilTest, LoadTakesTheNewestCopyThatVerifies) {
    EXPECT_THROW(FileUtil::Load(base, "secret"), FileNotFoundException);
    // With no extra copies each save fills one slot: older goes to 0 and newer to 1.
    FileUtil::Save(base, Bytes("older"), "secret", 0, -1, 0, 3);
    Touch(temp / "profile.0", 20s);
    FileUtil::Save(base, Bytes("newer"), "secret", 0, -1, 0, 3);
    // Slot 1 is still the newest but no longer verifies, so Load has to go on to slot 0.
    FlipLastByte(temp / "profile.1");
    EXPECT_EQ(Text(FileUtil::Load(base, "secret")), "older");
    FlipLastByte(temp / "profile.0");
    try {
        FileUtil::Load(base, "secret");
        FAIL();
    } catch (const IOException& e) {
        EXPECT_STREQ(e.what(), "File is corrupt along with all redundant files");
    }
    // A missing directory is not created; the save fails.
    EXPECT_THROW(FileUtil::Save(temp / "missing" / "p", Bytes("x"), "", 0, -1, 1, 2), IOException);
    // The buffer has one byte, so an offset of 2 lies outside it, as does the length of 2 in the
    // next check.
    EXPECT_THROW(FileUtil::Save(base, Bytes("x"), "", 2, 0), ArgumentOutOfRangeException);
    EXPECT_THROW(FileUtil::Save(base, Bytes("x"), "", 0, 2), ArgumentOutOfRangeException);
}

TEST_F(FileUtilTest, SafeSaveNeverPromotesAnIncompleteWrite) {
    FileUtil::SafeSave(base, Bytes("good"), "secret");
    // The header takes 4 + 20 + 4 = 28 bytes, so the limits cut the write before the first byte,
    // inside the digest and two bytes into the payload. After each failure the earlier content
    // must still load.
    for (const std::int64_t limit : {0, 20, 30}) {
        FileStream::SetWriteLimitForTesting(limit);
        EXPECT_THROW(FileUtil::SafeSave(base, std::vector<std::uint8_t>(100, 'x'), "secret"), IOException);
        FileStream::SetWriteLimitForTesting(-1);
        EXPECT_EQ(Text(FileUtil::Load(base, "secret")), "good");
    }
    FileUtil::SafeSave(base, Bytes("better"), "secret");
    // A successful save keeps the replaced file under the _old name.
    EXPECT_EQ(Text(*FileUtil::TryLoadFile(temp / "profile_old", Bytes("secret"))), "good");

    // Cut short between its two renames: the plain file is gone.
    fs::rename(base, temp / "profile_new");
    // With the plain file gone, the complete _new file is used first, and _old only once _new
    // fails its check.
    EXPECT_EQ(Text(FileUtil::Load(base, "secret")), "better");
    FlipLastByte(temp / "profile_new");
    EXPECT_EQ(Text(FileUtil::Load(base, "secret")), "good");
}

TEST_F(FileUtilTest, StringDictionaryRoundTripAndBadLengths) {
    // Covers an empty key and value, text outside ASCII, and a length of 300, which does not fit a
    // single byte.
    const std::map<std::string, std::string> dict = {{"", ""}, {"name", "Zoë"}, {"long", std::string(300, 'l')}};
    MemoryStream stream;
    FileUtil::WriteStringStringDictionary(stream, dict);
    // Writing leaves the position at the end, so it has to be rewound before reading.
    stream.SetPosition(0);
    EXPECT_EQ(FileUtil::ReadStringStringDictionary(stream), dict);

    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    const std::vector<Case> cases = {
        {"negative count", {0xFF, 0xFF, 0xFF, 0xFF}},
        {"count beyond the data", {0x00, 0x00, 0x00, 0x10, 0, 0}},
        {"string past the end", {1, 0, 0, 0, 0x05, 'a', 'b'}},
        {"huge string", {1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x07, 'a'}},
        {"negative string length", {1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F, 'a'}},
        {"endless length", {1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"missing value", {1, 0, 0, 0, 0x01, 'k'}},
    };
    // Each broken input must end in an IOException, including the huge counts and lengths, which
    // must not be trusted for an allocation or a read.
    for (const Case& c : cases) {
        MemoryStream bad(c.bytes);
        EXPECT_THROW(FileUtil::ReadStringStringDictionary(bad), IOException) << c.what;
    }
}
