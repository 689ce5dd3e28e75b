// The settings store beside a raw SQLite prepared upsert, on stores of 1k, 10k and 100k keys.
// Each side opens its own copy of the same database (made once per size with the store's own
// layout), with the same open flags and journal (write-ahead log, synchronous=NORMAL), and sets
// the same keys in the same shuffled order. get reads keys from memory in a shuffled order, the
// key given as a plain character string as a literal in the game's code would be. The table at
// the end gives the set ratio (store / raw, the target is at most 1.1) and the get time.
#include "RunTable.h"
#include "engine/Log.h"
#include "engine/SettingsStore.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const int SIZES[] = {1'000, 10'000, 100'000};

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
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    fs::path path_;
};

Folder& folder() {
    static Folder f;
    return f;
}

void check(int rc, sqlite3* db) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::abort();
    }
}

struct Keys {
    std::vector<std::string> names;
    std::vector<std::size_t> order;  // a shuffled visiting order
};

const Keys& keys(int count) {
    static std::map<int, Keys> all;
    auto it = all.find(count);
    if (it != all.end()) return it->second;
    Keys k;
    for (int i = 0; i < count; ++i) {
        k.names.push_back("lvl.leisure0" + std::to_string(i % 10) + ".Level" + std::to_string(i) + ".medal");
        k.order.push_back(static_cast<std::size_t>(i));
    }
    std::shuffle(k.order.begin(), k.order.end(), std::mt19937(3));
    return all.emplace(count, std::move(k)).first->second;
}

// The database of `count` keys, made once with the store's layout; every benchmark copies it.
const std::string& templateDatabase(int count) {
    static std::map<int, std::string> made;
    auto it = made.find(count);
    if (it != made.end()) return it->second;
    const std::string file = folder().file("template-" + std::to_string(count) + ".db");
    engine::SettingsStore::open(file).reset();  // creates the table as the store lays it out
    sqlite3* db = nullptr;
    check(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), db);
    check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db);
    sqlite3_stmt* insert = nullptr;
    check(sqlite3_prepare_v2(db, "INSERT INTO settings(key, kind, value) VALUES(?1, 0, ?2)", -1, &insert, nullptr), db);
    const Keys& k = keys(count);
    for (int i = 0; i < count; ++i) {
        const std::string& key = k.names[static_cast<std::size_t>(i)];
        sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(insert, 2, i);
        check(sqlite3_step(insert), db);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    check(sqlite3_exec(db, "COMMIT; PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr), db);
    sqlite3_close(db);
    return made.emplace(count, file).first->second;
}

std::string copyOf(int count, const char* name) {
    const std::string copy = folder().file(std::string(name) + "-" + std::to_string(count) + ".db");
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::error_code ec;
        fs::remove(copy + suffix, ec);
    }
    fs::copy_file(templateDatabase(count), copy, fs::copy_options::overwrite_existing);
    return copy;
}

void RawSqliteUpsert(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const Keys& k = keys(count);
    const std::string file = copyOf(count, "raw");
    sqlite3* db = nullptr;
    check(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr),
          db);
    check(sqlite3_exec(db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;", nullptr, nullptr, nullptr), db);
    sqlite3_stmt* upsert = nullptr;
    check(sqlite3_prepare_v3(db,
                             "INSERT INTO settings(key, kind, value) VALUES(?1, ?2, ?3) "
                             "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                             -1, SQLITE_PREPARE_PERSISTENT, &upsert, nullptr),
          db);
    std::size_t i = 0;
    for (auto _ : state) {
        const std::string& key = k.names[k.order[i % k.order.size()]];
        sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(upsert, 2, 0);
        sqlite3_bind_int(upsert, 3, static_cast<int>(i));
        check(sqlite3_step(upsert), db);
        sqlite3_reset(upsert);
        ++i;
    }
    sqlite3_finalize(upsert);
    sqlite3_close(db);
}

void SettingsSetInt(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const Keys& k = keys(count);
    std::unique_ptr<engine::SettingsStore> store = engine::SettingsStore::open(copyOf(count, "store"));
    if (!store->isPersistent() || store->getInt(k.names[0], -1) != 0) std::abort();
    std::size_t i = 0;
    for (auto _ : state) {
        store->setInt(k.names[k.order[i % k.order.size()]], static_cast<int>(i));
        ++i;
    }
}

void SettingsGetInt(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const Keys& k = keys(count);
    std::unique_ptr<engine::SettingsStore> store = engine::SettingsStore::open(copyOf(count, "get"));
    std::vector<const char*> literals;
    for (std::size_t index : k.order) literals.push_back(k.names[index].c_str());
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store->getInt(literals[i % literals.size()], -1));
        ++i;
    }
}

void Sizes(benchmark::internal::Benchmark* b) {
    for (int n : SIZES) b->Arg(n);
}

BENCHMARK(RawSqliteUpsert)->Apply(Sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(SettingsSetInt)->Apply(Sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(SettingsGetInt)->Apply(Sizes)->Unit(benchmark::kNanosecond);

// Keeps each run's time in nanoseconds and prints the set ratio and the get time per store size.
class RatioReporter : public RunTableReporter {
public:
    RatioReporter()
        : RunTableReporter([](const Run& run) -> std::optional<double> {
              return run.GetAdjustedRealTime() * 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
          }) {}

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%8s %12s %12s %10s %10s\n", "keys", "raw set us", "store set us", "set ratio", "get ns");
        std::map<int, std::map<std::string, double>> bySize;
        for (const auto& [suffix, byName] : table()) bySize[std::stoi(suffix.substr(1))] = byName;
        for (auto& [count, byName] : bySize) {
            const double raw = byName["RawSqliteUpsert"], set = byName["SettingsSetInt"];
            std::printf("%8d %12.2f %12.2f %10.3f %10.1f\n", count, raw / 1e3, set / 1e3, raw > 0 ? set / raw : 0.0,
                        byName["SettingsGetInt"]);
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
