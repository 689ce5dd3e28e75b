#include "engine/LogCapture.h"
#include "engine/SettingsStore.h"
#include "engine/settings/TempFolder.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using engine::LogCapture;
using engine::LogLevel;
using engine::SettingsStore;

constexpr int KEYS_PER_TRIAL = 16;

// Set number i of a trial: the key cycles so that keys are overwritten, and the kind cycles
// with another period so that overwrites change the kind too; now and then a value long enough
// to need overflow pages.
struct Write {
    std::string key;
    int kind = 0;
    int intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;
};

Write writeNumber(int trial, int i) {
    Write w;
    w.key = "t" + std::to_string(trial) + ".k" + std::to_string(i % KEYS_PER_TRIAL);
    w.kind = i % 3;
    if (w.kind == 0) w.intValue = i * 7 - 1000;
    if (w.kind == 1) w.floatValue = static_cast<float>(i) + 0.25f;
    if (w.kind == 2) w.stringValue = "v" + std::to_string(i) + std::string(i % 10 == 2 ? 5000 : 0, 's');
    return w;
}

void apply(SettingsStore& store, const Write& w) {
    if (w.kind == 0) store.setInt(w.key, w.intValue);
    if (w.kind == 1) store.setFloat(w.key, w.floatValue);
    if (w.kind == 2) store.setString(w.key, w.stringValue);
}

bool holds(const SettingsStore& store, const Write& w) {
    if (w.kind == 0) return store.hasKey(w.key) && store.getInt(w.key, w.intValue + 1) == w.intValue;
    if (w.kind == 1) return store.hasKey(w.key) && store.getFloat(w.key, w.floatValue + 1) == w.floatValue;
    return store.getString(w.key, w.stringValue + "x") == w.stringValue;
}

[[noreturn]] void runWriter(const std::string& file, int trial, int out) {
    std::unique_ptr<SettingsStore> store = SettingsStore::open(file);
    if (!store->isPersistent()) _exit(3);
    for (int i = 0; i < 1000000; ++i) {
        apply(*store, writeNumber(trial, i));
        std::string line = std::to_string(i) + "\n";
        if (write(out, line.data(), line.size()) != static_cast<ssize_t>(line.size())) _exit(4);
    }
    _exit(0);
}

std::string integrityCheck(const std::string& file) {
    sqlite3* db = nullptr;
    std::string result;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK) {
            while (sqlite3_step(statement) == SQLITE_ROW) {
                result += reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            }
        }
        sqlite3_finalize(statement);
    }
    result += sqlite3_errmsg(db) == std::string("not an error") ? "" : std::string(" / ") + sqlite3_errmsg(db);
    sqlite3_close(db);
    return result;
}

// Every set the writer reported as returned must be in the store after it is killed with
// SIGKILL at a random moment, and the file must stay sound. Half of the kills are timed from the
// start of the process (they hit opening and creating the file), half from the first finished set.
TEST(SettingsCrash, EveryReturnedSetSurvivesSigkill) {
    settings_test::TempFolder folder;
    const std::string file = folder.file("settings.db");
    std::mt19937 random(20261223);
    std::uniform_int_distribution<int> delayMicroseconds(0, 3000);
    std::vector<Write> survivors;  // the final writes of earlier trials

    for (int trial = 0; trial < 60; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            runWriter(file, trial, fds[1]);
        }
        close(fds[1]);

        std::string printed;
        char buffer[4096];
        if (trial % 2 == 1) {
            ssize_t n = read(fds[0], buffer, sizeof buffer);
            if (n > 0) printed.append(buffer, static_cast<size_t>(n));
        }
        usleep(static_cast<useconds_t>(delayMicroseconds(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer ended by itself with status " << WEXITSTATUS(status);
        for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) printed.append(buffer, static_cast<size_t>(n));
        close(fds[0]);

        // A last line cut short was never completed: the set before it is the last reported one.
        int last = -1;
        std::istringstream lines(printed);
        for (std::string line; std::getline(lines, line);) {
            if (!lines.eof()) last = std::stoi(line);
        }

        LogCapture log;
        {
            std::unique_ptr<SettingsStore> store = SettingsStore::open(file);
            ASSERT_TRUE(store->isPersistent());
            for (const Write& w : survivors) EXPECT_TRUE(holds(*store, w)) << w.key;
            std::vector<int> latest(KEYS_PER_TRIAL, -1);
            for (int i = 0; i <= last; ++i) latest[i % KEYS_PER_TRIAL] = i;
            // The set after the last reported one may have finished before the kill.
            const Write inFlight = writeNumber(trial, last + 1);
            for (int k = 0; k < KEYS_PER_TRIAL; ++k) {
                if (k == (last + 1) % KEYS_PER_TRIAL && holds(*store, inFlight)) {
                    survivors.push_back(inFlight);
                } else if (latest[k] >= 0) {
                    Write reported = writeNumber(trial, latest[k]);
                    EXPECT_TRUE(holds(*store, reported)) << reported.key << " after set " << latest[k];
                    survivors.push_back(reported);
                } else {
                    EXPECT_FALSE(store->hasKey(writeNumber(trial, k).key)) << k;
                }
            }
        }
        EXPECT_EQ(log.count(LogLevel::Error), 0);
        EXPECT_EQ(integrityCheck(file), "ok");
        for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
            EXPECT_EQ(entry.path().string().find("damaged"), std::string::npos) << entry.path();
        }
        if (::testing::Test::HasFailure()) break;
    }
}

}  // namespace
