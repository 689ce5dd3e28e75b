/*
 * Checks that settings keep their exact values and kinds, both in memory and across closing and
 * reopening a SQLite file, and that a store stays usable when its file is not. Shared checks go
 * through forEachStore, which runs one fill and one check against the in-memory store, the open
 * file and the reopened file. The trouble cases prepare a file with raw SQL, raw bytes or
 * permissions, open it through SettingsStore, and then look at the values, the captured log and
 * the bytes left on disk. The last tests cover the default path and the process-wide current
 * store.
 */
#include "engine/LogCapture.h"
#include "engine/SettingsStore.h"
#include "engine/settings/TempFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using engine::LogCapture;
using engine::LogLevel;
using engine::SettingsStore;
using settings_test::readBytes;
using settings_test::TempFolder;
using settings_test::writeBytes;

namespace fs = std::filesystem;

// Works through its own SQLite connection, so a test can put a file into a state that
// SettingsStore has no call for. ASSERT needs a void function and returns only from this one, so
// the caller carries on after a failure.
void runSql(const std::string& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    // The text is copied before sqlite3_free releases it, and the connection is closed before the
    // check, as a failing ASSERT would return past the close.
    std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

// Leaves out names ending in -wal and -shm, the companions SQLite may keep beside a database. A
// moved database with both of them still counts as one copy.
std::vector<fs::path> damagedCopies(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        if (name.starts_with("settings.db.damaged-") && !name.ends_with("-wal") && !name.ends_with("-shm")) {
            found.push_back(entry.path());
        }
    }
    return found;
}

class SettingsStoreTest : public ::testing::Test {
protected:
    std::unique_ptr<SettingsStore> open() { return SettingsStore::open(file); }

    // The same checks run against the SQLite store, after a reopen, and the in-memory store.
    void forEachStore(const std::function<void(SettingsStore&)>& fill,
                      const std::function<void(const SettingsStore&)>& check) {
        {
            SCOPED_TRACE("in memory");
            auto memory = SettingsStore::openInMemory();
            fill(*memory);
            check(*memory);
        }
        {
            // The block closes this store before the file is opened again below.
            SCOPED_TRACE("sqlite");
            auto store = open();
            ASSERT_TRUE(store->isPersistent());
            fill(*store);
            check(*store);
        }
        {
            // fill is not run this time, so the values can only come from the file.
            SCOPED_TRACE("sqlite reopened");
            auto reopened = open();
            ASSERT_TRUE(reopened->isPersistent());
            check(*reopened);
        }
    }

    TempFolder folder;
    std::string file = folder.file("settings.db");
};

TEST_F(SettingsStoreTest, ValuesSurviveClosingAndReopening) {
    // INT_MIN and INT_MAX are the ends of the range, and the empty string is a key like any other.
    const std::vector<std::pair<std::string, int>> ints = {
        {"player.xp", 1234}, {"zero", 0}, {"negative", -1}, {"min", INT_MIN}, {"max", INT_MAX}, {"", 7}};
    // 1e-45f rounds to the smallest float above zero, which would become 0 if denormals were
    // flushed.
    const std::vector<std::pair<std::string, float>> floats = {
        {"totalplaytime", 0.1f},     {"negative.zero", -0.0f}, {"largest", FLT_MAX},
        {"smallest", 1e-45f},        {"infinite", std::numeric_limits<float>::infinity()},
        {"negative.infinite", -std::numeric_limits<float>::infinity()}};
    // The length 3 is needed for the key with the NUL: without it the string would end after "a".
    // The last pair would break, or run as SQL, if keys and values were pasted into a statement
    // instead of bound.
    const std::vector<std::pair<std::string, std::string>> strings = {
        {"friendcode", "AB12-CD34"},
        {"empty", ""},
        {"unicode", "Sn\xc3\xb6w \xe2\x9c\x93"},
        {"embedded.nul", std::string("a\0b", 3)},
        {"long", std::string(100000, 'z')},
        {"quote's \"key\"", "'); DELETE FROM settings; --"}};

    forEachStore(
        [&](SettingsStore& store) {
            // Stored as a string first, so the int that follows has to replace both the value and
            // its kind.
            store.setString("player.xp", "replaced by the int below");
            for (const auto& [key, value] : ints) store.setInt(key, value);
            for (const auto& [key, value] : floats) store.setFloat(key, value);
            for (const auto& [key, value] : strings) store.setString(key, value);
            store.setFloat("nan", std::numeric_limits<float>::quiet_NaN());
            store.setInt("deleted", 5);
            store.deleteKey("deleted");
            store.setInt("overwritten", 1);
            store.setInt("overwritten", 2);
        },
        [&](const SettingsStore& store) {
            for (const auto& [key, value] : ints) EXPECT_EQ(store.getInt(key, 99), value) << key;
            for (const auto& [key, value] : floats) {
                // Compares bits because -0.0f == 0.0f is true, and a lost sign would go unnoticed.
                // NaN is checked apart, as it equals nothing, itself included.
                EXPECT_EQ(std::bit_cast<std::uint32_t>(store.getFloat(key, 99.0f)), std::bit_cast<std::uint32_t>(value))
                    << key;
            }
            for (const auto& [key, value] : strings) EXPECT_EQ(store.getString(key, "default"), value) << key;
            EXPECT_TRUE(std::isnan(store.getFloat("nan", 1.0f)));
            EXPECT_FALSE(store.hasKey("deleted"));
            EXPECT_EQ(store.getInt("deleted", 42), 42);
            EXPECT_EQ(store.getInt("overwritten"), 2);
            EXPECT_EQ(store.getInt("never.set", -1), -1);
            EXPECT_EQ(store.getString("never.set"), "");
        });
}

// A getter does not convert: the string "7" read as an int gives the default -1, not 7. A key has
// one kind at a time, that of its last set, so after 3 and then 3.5f the int is gone.
TEST_F(SettingsStoreTest, ReadingAnotherKindGivesTheDefault) {
    forEachStore(
        [](SettingsStore& store) {
            store.setInt("int", 5);
            store.setFloat("float", 2.5f);
            store.setString("string", "7");
            store.setInt("changes.kind", 3);
            store.setFloat("changes.kind", 3.5f);
        },
        [](const SettingsStore& store) {
            for (const char* key : {"int", "float", "string", "changes.kind"}) EXPECT_TRUE(store.hasKey(key)) << key;
            EXPECT_EQ(store.getFloat("int", -1.0f), -1.0f);
            EXPECT_EQ(store.getString("int", "d"), "d");
            EXPECT_EQ(store.getInt("float", -1), -1);
            EXPECT_EQ(store.getString("float", "d"), "d");
            EXPECT_EQ(store.getInt("string", -1), -1);
            EXPECT_EQ(store.getFloat("string", -1.0f), -1.0f);
            EXPECT_EQ(store.getInt("changes.kind", -1), -1);
            EXPECT_EQ(store.getFloat("changes.kind", -1.0f), 3.5f);
        });
}

TEST_F(SettingsStoreTest, DeleteAllRemovesEveryKeyForGood) {
    forEachStore(
        [](SettingsStore& store) {
            for (int i = 0; i < 20; ++i) store.setInt("trophy.t" + std::to_string(i) + ".unlocked", 1);
            store.setString("friendcode", "x");
            store.deleteAll();
            // Set after deleteAll to show that the store still takes values, and that the deletion
            // does not reach later ones when the file is reopened.
            store.setInt("hasstartedbefore", 1);
        },
        [](const SettingsStore& store) {
            EXPECT_FALSE(store.hasKey("trophy.t0.unlocked"));
            EXPECT_FALSE(store.hasKey("trophy.t19.unlocked"));
            EXPECT_EQ(store.getString("friendcode", "none"), "none");
            EXPECT_EQ(store.getInt("hasstartedbefore"), 1);
        });
}

// make leaves a file at the given path that open must not accept as a settings database.
struct DamagedCase {
    const char* name;
    std::function<void(const std::string& file)> make;
};

TEST_F(SettingsStoreTest, DamagedFileIsMovedAsideWithItsBytesAndAFreshStoreBegins) {
    const std::vector<DamagedCase> cases = {
        {"not a database",
         [](const std::string& f) {
             std::string text;
             for (int i = 0; i < 100; ++i) text += "option.sound=1\n";
             writeBytes(f, text);
         }},
        {"damaged page",
         [](const std::string& f) {
             {
                 // The store must be closed before the bytes are read, so that its pages have
                 // reached the file. 300 values of 200 characters make at least 60000 bytes, well
                 // over the 16384 that the size check asks for.
                 auto store = SettingsStore::open(f);
                 for (int i = 0; i < 300; ++i) store->setString("key." + std::to_string(i), std::string(200, 'v'));
             }
             std::string bytes = readBytes(f);
             ASSERT_GT(bytes.size(), 4u * 4096u);
             // Overwrites bytes 12288 to 16383, the fourth block of 4096. The start of the file
             // keeps its valid header, so the damage does not show there.
             for (size_t i = 3 * 4096; i < 4 * 4096; ++i) bytes[i] = static_cast<char>(0x5a);
             writeBytes(f, bytes);
         }},
        {"another program's database", [](const std::string& f) { runSql(f, "CREATE TABLE people(name TEXT);"); }},
        {"wrong table layout",
         [](const std::string& f) {
             runSql(f,
                    "CREATE TABLE settings(key TEXT, value); PRAGMA application_id = 1416785527;"
                    "PRAGMA user_version = 1; INSERT INTO settings VALUES('player.xp', 3);");
         }},
    };
    for (const DamagedCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder for each case, so that exactly one moved copy can be expected below.
        TempFolder where;
        std::string path = where.file("settings.db");
        c.make(path);
        const std::string original = readBytes(path);

        LogCapture log;
        auto store = SettingsStore::open(path);
        ASSERT_TRUE(store->isPersistent());
        EXPECT_EQ(store->path(), path);
        // These keys were in the "damaged page" and "wrong table layout" files; the fresh store
        // takes nothing over from either.
        EXPECT_FALSE(store->hasKey("key.1"));
        EXPECT_FALSE(store->hasKey("player.xp"));

        std::vector<fs::path> moved = damagedCopies(where.path());
        ASSERT_EQ(moved.size(), 1u);
        EXPECT_EQ(readBytes(moved[0].string()), original);
        EXPECT_TRUE(log.contains(LogLevel::Error, path + "\" is damaged"));
        EXPECT_TRUE(log.contains(LogLevel::Error, moved[0].string()));

        store->setInt("player.xp", 10);
        // Closes the store, so the next line reads the value from the new file. The moved copy
        // must still have its first bytes after that.
        store.reset();
        EXPECT_EQ(SettingsStore::open(path)->getInt("player.xp"), 10);
        EXPECT_EQ(readBytes(moved[0].string()), original);
    }
}

TEST_F(SettingsStoreTest, UnwritableLocationFallsBackToMemory) {
    // A regular file where the folder should be stops even a privileged user.
    writeBytes(folder.file("blocker"), "x");
    std::string path = folder.file("blocker/tarnwick/settings.db");

    LogCapture log;
    auto store = SettingsStore::open(path);
    EXPECT_FALSE(store->isPersistent());
    // An empty path goes with a store that has no file behind it.
    EXPECT_EQ(store->path(), "");
    EXPECT_TRUE(log.contains(LogLevel::Error, path));
    EXPECT_TRUE(log.contains(LogLevel::Warning, "in memory"));

    store->setInt("player.xp", 3);
    EXPECT_EQ(store->getInt("player.xp"), 3);
}

// The check runs in a child process that gives up root rights when it has them, as permissions
// do not stop root.
TEST_F(SettingsStoreTest, ReadOnlyStoreIsReadIntoMemoryAndLeftAlone) {
    struct Case {
        const char* name;
        fs::perms folderPermissions;
    };
    // The file itself is 0444 in both cases. The first leaves the folder writable; the second,
    // with 0555, also stops new files from being made beside the database.
    const Case cases[] = {{"read-only file", fs::perms::all}, {"read-only folder", fs::perms(0555)}};
    // The child may run as another user, who has to be able to pass through this folder.
    fs::permissions(folder.path(), fs::perms(0755));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path where = folder.path() / c.name;
        fs::create_directory(where);
        std::string path = (where / "settings.db").string();
        // The temporary store is closed at the end of this statement, before the bytes are read
        // and the permissions change.
        SettingsStore::open(path)->setInt("player.xp", 42);
        const std::string original = readBytes(path);
        fs::permissions(path, fs::perms(0444));
        fs::permissions(where, c.folderPermissions);

        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The group goes first, because a process that has given up root can no longer change
            // its group.
            if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(10);
            LogCapture log;
            auto store = SettingsStore::open(path);
            // One bit for each fault, since a failed EXPECT in the child would not reach the
            // parent's results. A status of 5, for instance, is 1 + 4: persistent, and the set was
            // lost.
            int faults = 0;
            if (store->isPersistent()) faults |= 1;
            if (store->getInt("player.xp") != 42) faults |= 2;
            store->setInt("player.xp", 43);
            if (store->getInt("player.xp") != 43) faults |= 4;
            if (!log.contains(LogLevel::Error, path) || !log.contains(LogLevel::Warning, "in memory")) faults |= 8;
            // _exit skips destructors and exit handlers, so the child does not tear down the
            // fixture it shares with the parent.
            _exit(faults);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "1 persistent, 2 saved value lost, 4 set lost, 8 not logged";
        // Gives the owner full rights again, so that the folder can be emptied and removed.
        fs::permissions(where, fs::perms::owner_all);
        EXPECT_EQ(readBytes(path), original);
    }
}

TEST_F(SettingsStoreTest, FailedWriteIsLoggedAndHoldsForTheRun) {
    auto store = open();
    // Puts the row in place first: the trigger below fires on an update, not on a first insert.
    store->setInt("player.xp", 1);
    runSql(file, "CREATE TRIGGER refuse BEFORE UPDATE ON settings BEGIN SELECT RAISE(ABORT, 'refused'); END;");

    LogCapture log;
    store->setInt("player.xp", 2);
    EXPECT_TRUE(log.contains(LogLevel::Error, "\"player.xp\""));
    EXPECT_TRUE(log.contains(LogLevel::Error, "refused"));
    // The run goes on with the new value 2, while the file, read again after the store is closed,
    // still has 1.
    EXPECT_EQ(store->getInt("player.xp"), 2);
    store.reset();

    EXPECT_EQ(open()->getInt("player.xp"), 1);
}

TEST_F(SettingsStoreTest, NamesThatSqliteWouldReadSpeciallyAreOrdinaryFiles) {
    fs::path before = fs::current_path();
    // The names are relative, so the working folder decides where the files appear. It belongs to
    // the whole process and is put back at the end.
    fs::current_path(folder.path());
    for (const char* name : {":memory:", "file:x.db?mode=memory"}) {
        SCOPED_TRACE(name);
        SettingsStore::open(name)->setInt("k", 4);
        // A database that SQLite kept in memory would have gone with the first store, so finding 4
        // here needs a real file.
        auto reopened = SettingsStore::open(name);
        EXPECT_TRUE(reopened->isPersistent());
        EXPECT_EQ(reopened->getInt("k"), 4);
        EXPECT_TRUE(fs::exists(folder.path() / name));
    }
    fs::current_path(before);
}

// Puts a variable back as it was when the object goes out of scope, so a test can change the
// environment without affecting later ones.
class EnvironmentVariable {
public:
    explicit EnvironmentVariable(const char* name) : name_(name) {
        // Copied, because the pointer from getenv may stop being valid once the variable is set.
        if (const char* value = std::getenv(name)) saved_ = value;
    }
    ~EnvironmentVariable() {
        if (saved_) {
            setenv(name_, saved_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    // Null removes the variable, while "" leaves it set but empty; the path test needs both.
    void set(const char* value) {
        if (value) {
            setenv(name_, value, 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    // Only the pointer is kept, so the name must outlive the object, as a string literal does.
    const char* name_;
    // Empty when the variable was not set at all, which the destructor restores by removing it.
    std::optional<std::string> saved_;
};

TEST(SettingsStorePath, DefaultPathFollowsTheDataHome) {
    struct Case {
        const char* dataHome;
        const char* expected;
    };
    // Only an absolute data home is used. Unset, empty and relative values all fall back to
    // .local/share under HOME.
    const Case cases[] = {
        {"/data/home", "/data/home/tarnwick/settings.db"},
        {nullptr, "/users/pat/.local/share/tarnwick/settings.db"},
        {"", "/users/pat/.local/share/tarnwick/settings.db"},
        {"relative/data", "/users/pat/.local/share/tarnwick/settings.db"},
    };
    EnvironmentVariable dataHome("XDG_DATA_HOME");
    EnvironmentVariable home("HOME");
    home.set("/users/pat");
    for (const Case& c : cases) {
        dataHome.set(c.dataHome);
        EXPECT_EQ(SettingsStore::defaultPath(), c.expected) << (c.dataHome ? c.dataHome : "(unset)");
    }
}

TEST(SettingsStoreCurrent, StartsInMemoryAndCanBeReplaced) {
    // Null stands for a new in-memory store, so current() can be used straight afterwards.
    SettingsStore::setCurrent(nullptr);
    EXPECT_FALSE(SettingsStore::current().isPersistent());
    SettingsStore::current().setInt("k", 1);
    EXPECT_EQ(SettingsStore::current().getInt("k"), 1);

    TempFolder folder;
    SettingsStore::setCurrent(SettingsStore::open(folder.file("settings.db")));
    EXPECT_EQ(SettingsStore::current().path(), folder.file("settings.db"));
    EXPECT_FALSE(SettingsStore::current().hasKey("k"));
    // The current store outlives this test, so the one with a file is let go before its folder is.
    SettingsStore::setCurrent(nullptr);
}

}  // namespace
