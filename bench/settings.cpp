// The settings store's set beside a raw SQLite prepared upsert with the same table, open flags
// and journal settings (write-ahead log, synchronous=NORMAL), and its get from memory.
#include "engine/Log.h"
#include "engine/SettingsStore.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int KEY_COUNT = 500;

class Folder {
public:
    Folder() {
        std::string pattern = (fs::temp_directory_path() / "tarnwick-bench-settings-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        path_ = pattern;
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    std::string file(const char* name) const { return (path_ / name).string(); }

private:
    fs::path path_;
};

const std::vector<std::string>& keys() {
    static const std::vector<std::string> all = [] {
        std::vector<std::string> k;
        for (int i = 0; i < KEY_COUNT; ++i) {
            k.push_back("lvl.leisure0" + std::to_string(i % 10) + ".Level" + std::to_string(i) + ".medal");
        }
        return k;
    }();
    return all;
}

void check(int rc, sqlite3* db) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::abort();
    }
}

void RawSqliteUpsert(benchmark::State& state) {
    Folder folder;
    sqlite3* db = nullptr;
    check(sqlite3_open_v2(folder.file("raw.db").c_str(), &db,
                          SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr),
          db);
    check(sqlite3_exec(db,
                       "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;"
                       "CREATE TABLE settings("
                       "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID;",
                       nullptr, nullptr, nullptr),
          db);
    sqlite3_stmt* upsert = nullptr;
    check(sqlite3_prepare_v3(db,
                             "INSERT INTO settings(key, kind, value) VALUES(?1, ?2, ?3) "
                             "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                             -1, SQLITE_PREPARE_PERSISTENT, &upsert, nullptr),
          db);
    const std::vector<std::string>& k = keys();
    int i = 0;
    for (auto _ : state) {
        const std::string& key = k[static_cast<size_t>(i % KEY_COUNT)];
        sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(upsert, 2, 0);
        sqlite3_bind_int(upsert, 3, i);
        check(sqlite3_step(upsert), db);
        sqlite3_reset(upsert);
        ++i;
    }
    sqlite3_finalize(upsert);
    sqlite3_close(db);
}

void SettingsSetInt(benchmark::State& state) {
    Folder folder;
    std::unique_ptr<engine::SettingsStore> store = engine::SettingsStore::open(folder.file("settings.db"));
    if (!store->isPersistent()) std::abort();
    const std::vector<std::string>& k = keys();
    int i = 0;
    for (auto _ : state) {
        store->setInt(k[static_cast<size_t>(i % KEY_COUNT)], i);
        ++i;
    }
}

void SettingsGetInt(benchmark::State& state) {
    Folder folder;
    std::unique_ptr<engine::SettingsStore> store = engine::SettingsStore::open(folder.file("settings.db"));
    const std::vector<std::string>& k = keys();
    for (int i = 0; i < KEY_COUNT; ++i) store->setInt(k[static_cast<size_t>(i)], i);
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store->getInt(k[static_cast<size_t>(i % KEY_COUNT)], -1));
        ++i;
    }
}

}  // namespace

BENCHMARK(RawSqliteUpsert)->Unit(benchmark::kMicrosecond);
BENCHMARK(SettingsSetInt)->Unit(benchmark::kMicrosecond);
BENCHMARK(SettingsGetInt)->Unit(benchmark::kNanosecond);

BENCHMARK_MAIN();
