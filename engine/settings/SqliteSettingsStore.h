#pragma once

#include "engine/settings/MemorySettingsStore.h"

#include <memory>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The persistent store: one row per key in a SQLite file, with the memory store in front of it
// so that reads never touch the database. Every set, delete and delete-all is its own committed
// transaction before it returns.
//
// Journal: write-ahead log with synchronous=NORMAL. A commit is in the log file once it returns,
// so it survives the process being killed at any moment; only a power cut or an operating-system
// crash may roll back the last few commits, never corrupt the file. FULL would also sync the log
// on every commit, roughly ten times the cost of a set, for a guarantee against power loss that
// progress saved a moment before does not need.
//
// Not thread-safe: the game uses its store from the main thread only.
class SqliteSettingsStore final : public MemorySettingsStore {
public:
    // The store at path, or the in-memory fallback when it cannot be used (see SettingsStore::open).
    static std::unique_ptr<SettingsStore> open(const std::string& path);

    ~SqliteSettingsStore() override;
    SqliteSettingsStore(const SqliteSettingsStore&) = delete;
    SqliteSettingsStore& operator=(const SqliteSettingsStore&) = delete;

    void setInt(std::string_view key, int value) override;
    void setFloat(std::string_view key, float value) override;
    void setString(std::string_view key, std::string_view value) override;
    void deleteKey(std::string_view key) override;
    void deleteAll() override;

    bool isPersistent() const override { return true; }
    std::string path() const override { return path_; }

private:
    SqliteSettingsStore(std::string path, sqlite3* db, const Values& values);
    bool prepareStatements();

    // Steps a bound statement (when binding gave rc SQLITE_OK). A write that fails is logged; the
    // change still holds in memory for the rest of the run. key is null for delete-all.
    void execute(sqlite3_stmt* statement, int rc, const char* what, const std::string_view* key);

    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* deleteOne_ = nullptr;
    sqlite3_stmt* deleteEvery_ = nullptr;
};

}  // namespace engine
