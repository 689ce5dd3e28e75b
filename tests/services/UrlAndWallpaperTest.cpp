/*
 * Checks how web addresses are handed to the desktop's opener and how a wallpaper image is copied
 * into the pictures folder, using shell scripts in place of the real programs. StubPath points
 * PATH at a temporary folder for the life of a fixture, and each test writes there the script
 * whose behaviour it needs. Results are then read from files the scripts or the saver leave
 * behind, and from the captured log. Environment variables are shared by the whole process, so
 * these tests cannot run side by side in threads.
 */
#include "services/utility/Utility.h"
#include "services/wallpaper/WallpaperSaver.h"

#include "engine/LogCapture.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Zanvo::Plugins::Utility;
using Zanvo::Plugins::WallpaperSaver;

// Stub programs in a folder that is the whole PATH while the test runs, so the real ones are
// never started and nothing else is found.
class StubPath {
public:
    StubPath() {
        if (const char* path = std::getenv("PATH")) oldPath_ = path;
        setenv("PATH", folder.path().c_str(), 1);
    }
    ~StubPath() { setenv("PATH", oldPath_.c_str(), 1); }

    // Adding a name again overwrites the earlier script, which lets one test change a program's
    // behaviour midway. The interpreter is given by its full path because PATH holds only the
    // stubs; for the same reason bodies should keep to what the shell has built in.
    void add(const std::string& name, const std::string& body) {
        const fs::path script = folder.path() / name;
        std::ofstream(script) << "#!/bin/sh\n" << body << "\n";
        fs::permissions(script, fs::perms::owner_all);
    }

    test_support::TempFolder folder{"tarnwick-stubs"};

private:
    std::string oldPath_;
};

// A file that is missing or cannot be opened reads as an empty string, so compare against content
// known not to be empty.
std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class OpenUrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The stub appends to this file, so a second start would show up as extra arguments
        // instead of hiding the first.
        record = stubs.folder.path() / "arguments";
        // Each argument followed by a NUL, so the test sees exactly how many arrived and their bytes.
        stubs.add(Utility::URL_OPENER, "for a in \"$@\"; do printf '%s\\0' \"$a\"; done >> '" + record.string() + "'");
    }

    StubPath stubs;
    fs::path record;
    engine::LogCapture log;
};

TEST_F(OpenUrlTest, GoodAddressesReachTheOpenerAsOneArgumentByteForByte) {
    const std::vector<std::string> good = {
        "https://zanvo.example/appstoreratingredirect.php",
        "HTTP://Example.com/privacypolicy.php",
        "https://x.example/a b?q=$(touch pwned)&r=`id`;|\"'*",
        "https://x.example/caf\xc3\xa9",
    };
    for (const std::string& url : good) {
        // Removed for each address, since the stub would otherwise add to the previous one's
        // record.
        fs::remove(record);
        EXPECT_TRUE(Utility::openUrlAndWait(url)) << url;
        // The NUL is built by count because a "\0" literal would append nothing. One address must
        // give exactly its own bytes and one NUL; splitting at the space or expanding $(...) would
        // change the record.
        EXPECT_EQ(slurp(record), url + std::string(1, '\0')) << url;
    }
    EXPECT_FALSE(fs::exists(fs::current_path() / "pwned"));
    EXPECT_TRUE(log.contains("openUrl: https://zanvo.example/appstoreratingredirect.php"));
}

TEST_F(OpenUrlTest, OtherAddressesAreRefusedAndNothingStarts) {
    // The last entry needs its length: 18 characters up to the slash, the NUL and the b make 20,
    // where a plain literal would end at the NUL and become a good address.
    const std::vector<std::string> refused = {
        "",       "-https://x.example", "--help",           "file:///etc/passwd", "javascript:alert(1)",
        "ftp://x.example", "https://",  "https://x.example/\nsecond line", "https://x.example/\x7f",
        "https://x.example/\t", std::string("https://x.example/\0b", 20),
    };
    for (const std::string& url : refused) {
        EXPECT_FALSE(Utility::openUrl(url)) << url;
        EXPECT_FALSE(Utility::urlRefusal(url).empty()) << url;
    }
    EXPECT_FALSE(fs::exists(record));
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "openUrl refused"));
    // The part after the line break must stay out of the log, where it would look like an entry of
    // its own.
    EXPECT_FALSE(log.contains("second line"));
}

TEST_F(OpenUrlTest, AMissingOrFailingOpenerIsReported) {
    stubs.add(Utility::URL_OPENER, "exit 3");
    // The opener starts but exits with 3, and the waiting call turns that status into false.
    // Below, with the script gone, starting itself fails, which openUrl reports without a wait.
    EXPECT_FALSE(Utility::openUrlAndWait("https://x.example"));
    fs::remove(stubs.folder.path() / Utility::URL_OPENER);
    EXPECT_FALSE(Utility::openUrl("https://x.example"));
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "openUrl: cannot start xdg-open"));
}

class WallpaperSaverTest : public ::testing::Test {
protected:
    void SetUp() override {
        image = work.path() / "wallpaper_2_960x640.png";
        // The count of 17 covers 8 signature bytes, 8 for "-pixels-" and the literal's closing
        // NUL, so a copy that alters line ends or stops at a NUL is noticed.
        std::ofstream(image, std::ios::binary) << std::string("\x89PNG\r\n\x1a\n-pixels-", 17);
        // Keeps the pictures folder of whoever runs the tests from being picked up as the
        // fallback.
        unsetenv("XDG_PICTURES_DIR");
    }

    StubPath stubs;
    test_support::TempFolder work{"tarnwick-wallpaper"};
    fs::path image;
    engine::LogCapture log;
};

TEST_F(WallpaperSaverTest, SavedIntoTheFolderTheDesktopNames) {
    // The folder does not exist yet and has a space in its name: saving must create it and take
    // the program's output line whole, less the newline echo adds.
    const fs::path pictures = work.path() / "My Pictures";
    stubs.add(WallpaperSaver::USER_DIR_PROGRAM, "echo '" + pictures.string() + "'");
    EXPECT_TRUE(WallpaperSaver::IsAvailable());
    ASSERT_TRUE(WallpaperSaver::PutInAlbum(image.string()));
    EXPECT_EQ(slurp(pictures / image.filename()), slurp(image));
    EXPECT_TRUE(WallpaperSaver::PutInAlbum(image.string()));  // bought again: the copy is replaced
    EXPECT_EQ(std::distance(fs::directory_iterator(pictures), fs::directory_iterator()), 1);

    // Without xdg-user-dir, the environment's folder.
    fs::remove(stubs.folder.path() / WallpaperSaver::USER_DIR_PROGRAM);
    const fs::path fromEnvironment = work.path() / "env-pictures";
    setenv("XDG_PICTURES_DIR", fromEnvironment.c_str(), 1);
    EXPECT_EQ(WallpaperSaver::PicturesFolder(), fromEnvironment.string());
    unsetenv("XDG_PICTURES_DIR");
    // With neither the program nor the variable, the folder falls back to Pictures under HOME,
    // which must be set for this line to run.
    EXPECT_EQ(WallpaperSaver::PicturesFolder(), std::string(std::getenv("HOME")) + "/Pictures");
}

TEST_F(WallpaperSaverTest, FailuresAreReportedAndLeaveNothingBehind) {
    EXPECT_FALSE(WallpaperSaver::PutInAlbum((work.path() / "missing.png").string()));
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "no image to save"));

    // The folder would have to be made inside a file.
    const fs::path blocker = work.path() / "blocker";
    std::ofstream(blocker) << "x";
    stubs.add(WallpaperSaver::USER_DIR_PROGRAM, "echo '" + (blocker / "Pictures").string() + "'");
    EXPECT_FALSE(WallpaperSaver::PutInAlbum(image.string()));
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "cannot make the pictures folder"));

    // A folder that cannot be written to.
    const fs::path readOnly = work.path() / "read-only";
    fs::create_directories(readOnly);
    // Reading and entering stay allowed so the folder can still be listed below to show that no
    // partial file was left.
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec);
    stubs.add(WallpaperSaver::USER_DIR_PROGRAM, "echo '" + readOnly.string() + "'");
    if (access(readOnly.c_str(), W_OK) != 0) {  // root can write anywhere
        EXPECT_FALSE(WallpaperSaver::PutInAlbum(image.string()));
        EXPECT_TRUE(log.contains(engine::LogLevel::Error, "cannot save wallpaper_2_960x640.png"));
        EXPECT_EQ(std::distance(fs::directory_iterator(readOnly), fs::directory_iterator()), 0);
    }
    // Gives back write permission so the temporary folder can be cleared even if a save did leave
    // a file here.
    fs::permissions(readOnly, fs::perms::owner_all);
}

}  // namespace
