/*
 * Kills a process in the middle of saving and checks that a complete version can still be loaded.
 * The parent saves version 0, forks a child that saves ever higher versions, kills it after a
 * random delay, then loads, reverting where needed. Each payload carries its version number, so it
 * can be rebuilt and compared without knowing how far the child got.
 */
#include "common/utility/Exceptions.h"
#include "common/utility/FileSystemExtensions.h"
#include "common/utility/SafeFileSystem.h"
#include "common/utility/TempDirectory.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <random>
#include <set>
#include <thread>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Zanvo::Common::Utility;
using utility_test::Bytes;
using utility_test::TempDirectory;
namespace fs = std::filesystem;

namespace {

// Version v: its number in the first 8 bytes, then a pattern of it, in a size that changes with v.
std::vector<std::uint8_t> VersionPayload(std::uint64_t version) {
    // Sizes run from 3000 to 9000 bytes; version 7 has 3000 + 2 * 1500 = 6000. A changing size
    // exposes leftovers of a longer version behind a shorter one.
    std::vector<std::uint8_t> payload(3000 + (version % 5) * 1500);
    std::memcpy(payload.data(), &version, sizeof version);
    for (std::size_t i = sizeof version; i < payload.size(); ++i) {
        // The cast keeps the low 8 bits, so the pattern wraps around at 256.
        payload[i] = static_cast<std::uint8_t>(version * 7 + i);
    }
    return payload;
}

bool IsCompleteVersion(const std::vector<std::uint8_t>& payload) {
    std::uint64_t version = 0;
    if (payload.size() < sizeof version) {
        return false;
    }
    // The stored number selects the payload to compare with, so a mix of two versions fails
    // whichever number it starts with.
    std::memcpy(&version, payload.data(), sizeof version);
    return payload == VersionPayload(version);
}

[[noreturn]] void SaveForever(IFile& file) {
    try {
        for (std::uint64_t version = 1;; ++version) {
            FileSystemExtensions::SaveRawData(file, VersionPayload(version));
        }
    } catch (...) {
        // Ends the forked copy without running destructors or exit handlers inherited from the
        // test process. The parent then sees a normal exit, not a signal, and fails the trial.
        _exit(3);
    }
}

}  // namespace

// A save killed at any moment leaves a complete version behind: either the old or the new one.
TEST(SaveCrash, KilledSaveAlwaysLeavesACompleteVersion) {
    std::mt19937 random(20261223);
    int trials = 0;
    int reverts = 0;
    // The 0 must stay first: reverts adds up over all trials, and the check for zero below relies
    // on no trial with backups having run yet.
    for (const int backups : {0, 1, 2}) {
        for (int trial = 0; trial < 20; ++trial, ++trials) {
            TempDirectory temp;
            const SafeFileSystem system(temp / "saves", Bytes("salt"), backups);
            const std::shared_ptr<IFile> file = system.File("slot");
            // Gives the child something to replace, so a complete version exists even if it is
            // killed before its first save.
            FileSystemExtensions::SaveRawData(*file, VersionPayload(0));

            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                SaveForever(*file);
            }
            std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 4000)(random)));
            ASSERT_EQ(kill(child, SIGKILL), 0);
            int status = 0;
            // Waits until the child is really gone, so it cannot touch the files while they are
            // inspected.
            ASSERT_EQ(waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child stopped by itself, status " << status;

            std::vector<std::uint8_t> payload;
            // Ends because each successful revert uses up a backup; when none is left, the
            // assertion stops the test.
            for (;;) {
                try {
                    payload = FileSystemExtensions::LoadRawData(*file);
                    break;
                } catch (const IOException& e) {
                    ASSERT_TRUE(file->Revert()) << "trial " << trials << ": nothing to revert to after " << e.what();
                    ++reverts;
                }
            }
            EXPECT_TRUE(IsCompleteVersion(payload)) << "trial " << trials << ", " << backups << " backups";
            if (backups == 0) {
                EXPECT_EQ(reverts, 0) << "without backups the file itself must never be lost";
            }

            // The next save clears whatever the killed one left behind.
            FileSystemExtensions::SaveRawData(*file, VersionPayload(1000));
            std::set<std::string> allowed{"slot", "slot.bak", "slot.bak.bak"};
            for (const auto& entry : fs::directory_iterator(system.absolutePath())) {
                EXPECT_TRUE(allowed.count(entry.path().filename().string()))
                    << "left over: " << entry.path().filename();
            }
        }
    }
    RecordProperty("reverts", reverts);
}
