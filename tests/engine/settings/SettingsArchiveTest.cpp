/*
 * Moves progress from one settings database to another through an exported file and checks what
 * arrives. The fixture fills a database, exportTo turns it into the file, importFrom puts the file
 * into a second database, and SettingsStore then reopens the databases to show what they hold.
 * Refusals are tested the same way: a false return must come with a reason in error, and a refused
 * import must leave no backup and the target's coins unchanged.
 */
#include "engine/SettingsStore.h"
#include "engine/settings/SettingsArchive.h"
#include "engine/settings/TempFolder.h"

#include "common/utility/MemoryStream.h"
#include "common/utility/StreamExtensions.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>

namespace {

using engine::SettingsArchive;
using engine::SettingsStore;
using settings_test::readBytes;
using settings_test::TempFolder;
using settings_test::writeBytes;

namespace fs = std::filesystem;

// The bytes of a tamper-proof frame (no secret) around the payload.
std::string framed(const std::string& payload) {
    namespace cu = Zanvo::Common::Utility;
    // The payload is written inside the callback, so the frame closes around it. This gives a file
    // whose digest verifies, and an import that refuses it must do so for what the payload says.
    cu::MemoryStream out;
    cu::StreamExtensions::WriteTamperProofData(out, [&](cu::Stream& s) {
        s.Write({reinterpret_cast<const std::uint8_t*>(payload.data()), payload.size()});
    });
    return {out.Bytes().begin(), out.Bytes().end()};
}

class SettingsArchiveTest : public ::testing::Test {
protected:
    // The store is closed on return, so the archive can open the file next. Other keys already in
    // the database stay as they are.
    void fill(const std::string& database, int coins) {
        auto store = SettingsStore::open(database);
        store->setInt("player.coins", coins);
        store->setFloat("player.playtime", 12.5f);
        // JSON has no number for NaN, so this value checks that the archive can carry it some
        // other way.
        store->setFloat("odd.nan", std::nanf(""));
        store->setString("lvl.leisure00.Level1.name", "Pie Creek \xc3\xa9");
        store->setInt("trophy.SnowMan.unlocked", 1);
    }

    // The store's own view of what a database holds.
    static int coinsIn(const std::string& database) { return SettingsStore::open(database)->getInt("player.coins", -1); }

    // Declared first because the paths below are built from it.
    TempFolder folder{"tarnwick-archive"};
    const std::string mine = folder.file("mine.db");
    const std::string theirs = folder.file("theirs.db");
    const std::string file = folder.file("progress.tarnwick");
};

TEST_F(SettingsArchiveTest, ProgressGoesAcrossWithEveryKindAndTheOldProgressIsKept) {
    fill(theirs, 500);
    std::string error;
    ASSERT_TRUE(SettingsArchive::exportTo(theirs, file, "", error)) << error;

    fill(mine, 20);
    // A key that theirs lacks tells replacing from merging: a merge would leave it in place after
    // the import.
    SettingsStore::open(mine)->setInt("only.mine", 7);
    std::string backup;
    ASSERT_TRUE(SettingsArchive::importFrom(file, mine, "", backup, error)) << error;

    auto store = SettingsStore::open(mine);
    EXPECT_EQ(store->getInt("player.coins", 0), 500);
    EXPECT_EQ(store->getFloat("player.playtime", 0.0f), 12.5f);
    EXPECT_TRUE(std::isnan(store->getFloat("odd.nan", 0.0f)));
    EXPECT_EQ(store->getString("lvl.leisure00.Level1.name"), "Pie Creek \xc3\xa9");
    EXPECT_EQ(store->getInt("trophy.SnowMan.unlocked", 0), 1);
    EXPECT_FALSE(store->hasKey("only.mine")) << "the import replaces the progress, it does not mix the two";

    ASSERT_FALSE(backup.empty());
    auto before = SettingsStore::open(backup);
    EXPECT_EQ(before->getInt("player.coins", 0), 20);
    EXPECT_EQ(before->getInt("only.mine", 0), 7);

    // Into a machine that has never played, there is nothing to keep.
    const std::string fresh = folder.file("fresh/settings.db");
    // Only the folder is made, not the database. backup still holds the path from the first
    // import, so the check below also shows that importFrom clears it.
    fs::create_directories(folder / "fresh");
    ASSERT_TRUE(SettingsArchive::importFrom(file, fresh, "", backup, error)) << error;
    EXPECT_TRUE(backup.empty());
    EXPECT_EQ(coinsIn(fresh), 500);
}

TEST_F(SettingsArchiveTest, ABadFileIsRefusedWithItsReasonAndNothingChanges) {
    fill(theirs, 500);
    std::string error;
    ASSERT_TRUE(SettingsArchive::exportTo(theirs, file, "", error)) << error;
    const std::string good = readBytes(file);

    // make puts the bad file at the given path, and reason is a piece of the expected error. The
    // int case uses 4294967296, which is 2 to the power 32 and so does not fit a 32-bit int.
    // Entries are counted from 0, so the second "a" is entry 1. A plain open of a pipe that nobody
    // writes to would block, so the import has to look at the file type before it reads.
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
        const char* reason;
    } cases[] = {
        {"one byte changed", [&](const std::string& f) { std::string b = good; b[b.size() / 2] ^= 0x20; writeBytes(f, b); },
         "damaged"},
        {"cut short", [&](const std::string& f) { writeBytes(f, good.substr(0, good.size() - 9)); }, "damaged"},
        {"bytes after the payload", [&](const std::string& f) { writeBytes(f, good + "x"); }, "damaged"},
        {"empty", [&](const std::string& f) { writeBytes(f, ""); }, "damaged"},
        {"another game's file", [&](const std::string& f) { writeBytes(f, "PK\x03\x04 not ours at all"); }, "damaged"},
        {"missing", [](const std::string&) {}, "cannot read"},
        {"a folder", [](const std::string& f) { fs::create_directories(f); }, "not a regular file"},
        {"a pipe", [](const std::string& f) { ::mkfifo(f.c_str(), 0600); }, "not a regular file"},
        // A sound frame around something that is not this game's progress.
        {"not JSON", [](const std::string& f) { writeBytes(f, framed("coins=500")); }, "not JSON"},
        {"other JSON", [](const std::string& f) { writeBytes(f, framed(R"({"format": "notes"})")); },
         "not a Tarnwick progress file"},
        {"a later version", [](const std::string& f) { writeBytes(f, framed(R"({"format": "tarnwick-progress", "version": 2, "entries": []})")); },
         "version"},
        {"an int too large",
         [](const std::string& f) { writeBytes(f, framed(R"({"format": "tarnwick-progress", "version": 1, "entries": [{"key": "player.coins", "int": 4294967296}]})")); },
         "entry 0 (\"player.coins\")"},
        {"a key twice",
         [](const std::string& f) { writeBytes(f, framed(R"({"format": "tarnwick-progress", "version": 1, "entries": [{"key": "a", "int": 1}, {"key": "a", "int": 2}]})")); },
         "entry 1 repeats the key \"a\""},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string bad = folder.file("bad" + std::to_string(n++));
        c.make(bad);
        // Sets the coins back to 20 for each case, so a case that did get through cannot upset the
        // next.
        fill(mine, 20);
        std::string backup;
        EXPECT_FALSE(SettingsArchive::importFrom(bad, mine, "", backup, error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
        EXPECT_TRUE(backup.empty()) << c.what;
        EXPECT_EQ(coinsIn(mine), 20) << c.what;
    }

    // Made by a build with another secret: the digest does not verify.
    std::string backup;
    // file is still the good export, written with an empty secret, so only the secret differs
    // here.
    EXPECT_FALSE(SettingsArchive::importFrom(file, mine, "another secret", backup, error));
    EXPECT_NE(error.find("damaged"), std::string::npos) << error;
    EXPECT_EQ(coinsIn(mine), 20);
}

TEST_F(SettingsArchiveTest, ExportNeedsASettingsDatabase) {
    std::string error;
    EXPECT_FALSE(SettingsArchive::exportTo(folder.file("none.db"), file, "", error));
    EXPECT_NE(error.find("no settings database"), std::string::npos) << error;
    // SQLite's header has a zero byte after "format 3"; the space here makes this plain text.
    writeBytes(folder.file("notes.db"), "SQLite format 3 but not really");
    EXPECT_FALSE(SettingsArchive::exportTo(folder.file("notes.db"), file, "", error));
    EXPECT_FALSE(fs::exists(file));
}

}  // namespace
