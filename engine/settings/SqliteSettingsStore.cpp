/*
 * Opens a settings database, checks it, loads its readable rows into the in-memory store it
 * extends, and from then on sends each set and delete to both. The inspection's verdict decides
 * the path: a new or sound file is configured for writing, a damaged one is renamed and a new one
 * begun, and one that cannot be used is left in place. When no writable database can be had, open
 * returns a plain memory store with whatever values could be read, so it does not return null.
 * Later changes run through three prepared statements, each reset after use.
 */
#include "engine/settings/SqliteSettingsStore.h"

#include "engine/Log.h"

#include <sqlite3.h>

#include <cctype>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <limits>
#include <string_view>
#include <system_error>
#include <utility>

namespace engine {

namespace {

namespace fs = std::filesystem;
using Values = MemorySettingsStore::Values;
using Value = MemorySettingsStore::Value;

// "Trnw" in the file header tells our settings file from any other SQLite database at that path.
constexpr int APPLICATION_ID = 0x54726e77;
// configure writes this number and inspect compares it: a file with any other number counts as
// damaged and is moved aside, so raising it alone would set existing files aside.
constexpr int SCHEMA_VERSION = 1;
// Another running copy of the game may hold the write lock for a moment.
constexpr int BUSY_TIMEOUT_MS = 1000;

// These numbers are stored in the kind column. Renumbering them would make saved rows be read as
// another kind or left out.
enum Kind : int { KindInt = 0, KindFloat = 1, KindString = 2 };

const char* const SELECT_ALL = "SELECT key, kind, value FROM settings";
const char* const UPSERT =
    "INSERT INTO settings(key, kind, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
const char* const DELETE_ONE = "DELETE FROM settings WHERE key = ?1";
const char* const DELETE_ALL = "DELETE FROM settings";

std::string inQuotes(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Joins the general text of the code with the connection's own message, unless both are the same.
// That message belongs to the latest call on the connection, so take it before a rollback or
// close.
std::string errorText(sqlite3* db, int rc) {
    std::string text = sqlite3_errstr(rc);
    const char* detail = db ? sqlite3_errmsg(db) : nullptr;
    if (detail && text != detail) text += std::string(": ") + detail;
    return text;
}

// Connections report extended codes, whose low byte is the primary one: SQLITE_CORRUPT_VTAB is
// 267, and 267 & 0xff = 11, which is SQLITE_CORRUPT.
bool isDamage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

struct Statement {
    sqlite3_stmt* handle = nullptr;
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(handle); }
};

struct Connection {
    sqlite3* db = nullptr;
    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { close(); }
    void close() {
        sqlite3_close_v2(db);
        db = nullptr;
    }
    sqlite3* release() { return std::exchange(db, nullptr); }
};

int openConnection(const std::string& file, int flags, Connection& connection) {
    // Even a failed open usually sets the handle, so that the caller can read its message; the
    // Connection still closes it. NOMUTEX means that two threads must not use the connection at
    // once.
    int rc = sqlite3_open_v2(file.c_str(), &connection.db, flags | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE,
                             nullptr);
    if (rc != SQLITE_OK) return rc;
    sqlite3_busy_timeout(connection.db, BUSY_TIMEOUT_MS);
    // Until the file has passed its checks, closing must not write into it: a damaged file is
    // moved aside with exactly the bytes it had.
    sqlite3_db_config(connection.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    return SQLITE_OK;
}

int queryInt(sqlite3* db, const char* sql, int& out) {
    Statement statement;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement.handle, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(statement.handle);
    // No row at all is turned into an error, so SQLITE_OK tells the caller that out was set.
    if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? SQLITE_ERROR : rc;
    out = sqlite3_column_int(statement.handle, 0);
    return SQLITE_OK;
}

// A row whose value does not fit its kind (an edited file) is left out; a later set replaces it.
bool readRow(sqlite3_stmt* row, std::string& key, Value& value) {
    int keyType = sqlite3_column_type(row, 0);
    if (keyType != SQLITE_TEXT && keyType != SQLITE_BLOB) return false;
    const void* keyBytes = sqlite3_column_blob(row, 0);
    key.assign(static_cast<const char*>(keyBytes), static_cast<size_t>(sqlite3_column_bytes(row, 0)));
    if (sqlite3_column_type(row, 1) != SQLITE_INTEGER) return false;
    int valueType = sqlite3_column_type(row, 2);
    switch (sqlite3_column_int64(row, 1)) {
        case KindInt: {
            if (valueType != SQLITE_INTEGER) return false;
            std::int64_t number = sqlite3_column_int64(row, 2);
            // 3000000000 is above INT_MAX (2147483647) and is refused, as the cast would give a
            // different number.
            if (number < INT_MIN || number > INT_MAX) return false;
            value = static_cast<int>(number);
            return true;
        }
        case KindFloat: {
            // SQLite keeps no NaN: binding one stores NULL.
            if (valueType == SQLITE_NULL) {
                value = std::numeric_limits<float>::quiet_NaN();
                return true;
            }
            if (valueType != SQLITE_FLOAT && valueType != SQLITE_INTEGER) return false;
            double number = sqlite3_column_double(row, 2);
            // An infinity passes, since float has one too. A finite 1e39 lies above FLT_MAX, about
            // 3.4e38, and has no float to convert to.
            if (std::isfinite(number) && std::fabs(number) > FLT_MAX) return false;
            value = static_cast<float>(number);
            return true;
        }
        case KindString: {
            if (valueType != SQLITE_TEXT && valueType != SQLITE_BLOB) return false;
            const void* bytes = sqlite3_column_blob(row, 2);
            int size = sqlite3_column_bytes(row, 2);
            value = std::string(static_cast<const char*>(bytes), static_cast<size_t>(size));
            return true;
        }
        default:
            return false;
    }
}

// Damaged means the content is wrong and the file may be moved aside. Unusable means it could not
// be judged, for instance because it stayed locked, so it must stay where it is. Only Valid
// carries values; reason is filled for the two failures.
struct Inspection {
    enum class State { Fresh, Valid, Damaged, Unusable };
    State state = State::Unusable;
    std::string reason;
    Values values;
};

Inspection failure(sqlite3* db, int rc) {
    return {isDamage(rc) ? Inspection::State::Damaged : Inspection::State::Unusable, errorText(db, rc), {}};
}

Inspection damaged(std::string reason) { return {Inspection::State::Damaged, std::move(reason), {}}; }

// Checks that the file is a sound database holding our table, and reads every value.
Inspection inspect(sqlite3* db, const std::string& path) {
    {
        Statement check;
        int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check.handle, nullptr);
        if (rc != SQLITE_OK) return failure(db, rc);
        std::string problem;
        // A sound file yields the single row "ok", otherwise there is a row per problem. The first
        // problem is kept for the log, and the loop runs on to learn whether the check itself
        // ended well.
        while ((rc = sqlite3_step(check.handle)) == SQLITE_ROW) {
            const unsigned char* line = sqlite3_column_text(check.handle, 0);
            std::string_view text = line ? reinterpret_cast<const char*>(line) : "";
            if (text != "ok" && problem.empty()) problem = text;
        }
        if (rc != SQLITE_DONE) return failure(db, rc);
        if (!problem.empty()) return damaged("it failed the quick check: " + problem);
    }

    int objects = 0;
    int applicationId = 0;
    int version = 0;
    int rc = queryInt(db, "SELECT count(*) FROM sqlite_schema", objects);
    if (rc == SQLITE_OK) rc = queryInt(db, "PRAGMA application_id", applicationId);
    if (rc == SQLITE_OK) rc = queryInt(db, "PRAGMA user_version", version);
    if (rc != SQLITE_OK) return failure(db, rc);
    // This must come before the id test: a file SQLite has just created has no objects and
    // application id 0, and would otherwise be taken for a foreign database.
    if (objects == 0) return {Inspection::State::Fresh, {}, {}};
    if (applicationId != APPLICATION_ID) {
        return damaged("it is not a settings database of this game (application id " +
                       std::to_string(applicationId) + ")");
    }
    if (version != SCHEMA_VERSION) return damaged("it has an unknown layout version " + std::to_string(version));

    // Preparing compiles each statement against the real table without running it. A missing table
    // or column, or a key without the uniqueness ON CONFLICT needs, shows up as SQLITE_ERROR;
    // failure judges the other codes.
    for (const char* sql : {UPSERT, DELETE_ONE, DELETE_ALL}) {
        Statement probe;
        rc = sqlite3_prepare_v2(db, sql, -1, &probe.handle, nullptr);
        if ((rc & 0xff) == SQLITE_ERROR) return damaged("it has the wrong layout: " + std::string(sqlite3_errmsg(db)));
        if (rc != SQLITE_OK) return failure(db, rc);
    }

    Inspection result{Inspection::State::Valid, {}, {}};
    Statement rows;
    rc = sqlite3_prepare_v2(db, SELECT_ALL, -1, &rows.handle, nullptr);
    if (rc != SQLITE_OK) return failure(db, rc);
    int skipped = 0;
    std::string key;
    Value value;
    while ((rc = sqlite3_step(rows.handle)) == SQLITE_ROW) {
        if (readRow(rows.handle, key, value)) {
            // SQLite tells a text key from a blob key with the same bytes, but here they are one
            // key, and the row read later wins.
            result.values.insert_or_assign(key, std::move(value));
        } else {
            ++skipped;
        }
    }
    // An error part way discards what was read, so a broken-off list is not passed on as complete.
    if (rc != SQLITE_DONE) return failure(db, rc);
    if (skipped > 0) {
        Log::warning("Settings database " + inQuotes(path) + ": left out " + std::to_string(skipped) +
                     " entries whose value does not fit their kind");
    }
    return result;
}

bool exists(const std::string& file) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(file, ec));
}

std::string fileUri(const std::string& file) {
    static const char* const hex = "0123456789ABCDEF";
    std::string uri = "file:";
    // Bytes outside the plain set are percent-encoded: "/a b?.db" becomes "file:/a%20b%3F.db". A
    // bare "?" would start the parameters too early. The unsigned type keeps bytes above 127 from
    // reaching isalnum and the hex table as negative numbers.
    for (unsigned char c : file) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    return uri;
}

// What can still be read of a file the store cannot use, so the run starts with the saved values.
Values readOnlyValues(const std::string& file, const std::string& path) {
    if (!exists(file)) return {};
    for (bool immutable : {false, true}) {
        // Read as immutable, SQLite needs no lock file beside it (a read-only folder), but it would
        // not see a write-ahead log: only without one are the values complete.
        if (immutable && exists(file + "-wal")) break;
        Connection connection;
        int rc = immutable ? openConnection(fileUri(file) + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                                            connection)
                           : openConnection(file, SQLITE_OPEN_READONLY, connection);
        if (rc != SQLITE_OK) continue;
        Inspection found = inspect(connection.db, path);
        if (found.state == Inspection::State::Valid) return std::move(found.values);
        // The immutable try would read the same bytes, so damage ends the search; an unusable
        // result goes on to it.
        if (found.state == Inspection::State::Damaged) break;
    }
    return {};
}

std::unique_ptr<SettingsStore> memoryFallback(const std::string& path, const std::string& reason, Values values) {
    Log::error("Cannot use the settings database " + inQuotes(path) + ": " + reason);
    std::string kept = values.empty() ? std::string()
                                      : " (the " + std::to_string(values.size()) + " saved settings were read)";
    Log::warning("Settings are kept in memory for this run only" + kept + "; changes are lost when the game ends");
    return std::make_unique<MemorySettingsStore>(values);
}

int exec(sqlite3* db, const std::string& sql) { return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr); }

// Empty when the database is ready for writing, else what went wrong.
std::string configure(sqlite3* db, bool fresh, const std::string& path) {
    std::string mode;
    {
        Statement journal;
        int rc = sqlite3_prepare_v2(db, "PRAGMA journal_mode = WAL", -1, &journal.handle, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_step(journal.handle);
        if (rc != SQLITE_ROW) return "cannot switch it to the write-ahead log: " + errorText(db, rc);
        const unsigned char* text = sqlite3_column_text(journal.handle, 0);
        mode = text ? reinterpret_cast<const char*>(text) : "";
    }
    // With the log, NORMAL syncs at checkpoints and not at each commit: a power cut can lose the
    // latest sets but does not corrupt the file.
    const char* synchronous = "PRAGMA synchronous = NORMAL";
    if (mode != "wal") {
        // Without the log only a full sync keeps a committed set safe.
        Log::warning("Settings database " + inQuotes(path) + ": no write-ahead log on this file system (journal " +
                     mode + "); every set is synced in full");
        synchronous = "PRAGMA synchronous = FULL";
    }
    int rc = exec(db, synchronous);
    if (rc != SQLITE_OK) return errorText(db, rc);

    // Creating the table, or rewriting the version for an existing one, proves at once that the
    // file can be written rather than at the first set of the game.
    std::string setup = fresh ? "BEGIN IMMEDIATE;"
                                "CREATE TABLE IF NOT EXISTS settings("
                                "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID;"
                                "PRAGMA application_id = " +
                                    std::to_string(APPLICATION_ID) + ";PRAGMA user_version = " +
                                    std::to_string(SCHEMA_VERSION) + ";COMMIT;"
                              : "PRAGMA user_version = " + std::to_string(SCHEMA_VERSION);
    // Another copy of the game may have set up the file since the inspection. BEGIN IMMEDIATE
    // waits for its lock, IF NOT EXISTS passes over its table, and the same two numbers are
    // written again.
    rc = exec(db, setup);
    if (rc != SQLITE_OK) {
        std::string error = "it cannot be written: " + errorText(db, rc);
        // A failing statement ends the run and can leave the transaction open. The error text was
        // taken before, as the rollback would replace the message.
        if (!sqlite3_get_autocommit(db)) exec(db, "ROLLBACK");
        return error;
    }
    return {};
}

std::string utcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
    return text;
}

// Renames the damaged file (and its log and journal) to a name of its own; empty on success,
// else why it could not be done.
std::string moveAside(const std::string& file, std::string& aside) {
    static const char* const companions[] = {"-wal", "-journal", "-shm"};
    std::string base = file + ".damaged-" + utcStamp();
    std::string target = base;
    // A rename can silently replace an existing target, so a name is free only when none of its
    // companions exists either. A second file within the same second gets "-2", a third "-3".
    auto taken = [&](const std::string& name) {
        if (exists(name)) return true;
        for (const char* suffix : companions) {
            if (exists(name + suffix)) return true;
        }
        return false;
    };
    for (int n = 2; taken(target); ++n) target = base + "-" + std::to_string(n);

    // The log goes first: left behind, it would be replayed into the fresh database.
    std::error_code ec;
    for (const char* suffix : companions) {
        if (!exists(file + suffix)) continue;
        fs::rename(file + suffix, target + suffix, ec);
        if (ec) return "cannot rename " + inQuotes(file + suffix) + ": " + ec.message();
    }
    fs::rename(file, target, ec);
    if (ec) return "cannot rename it to " + inQuotes(target) + ": " + ec.message();
    aside = target;
    return {};
}

// SQLITE_STATIC makes SQLite keep the pointer and not a copy, so the text must live until the
// bindings are cleared; execute does that before the setters return.
int bindText(sqlite3_stmt* statement, int index, std::string_view text) {
    if (text.size() > static_cast<size_t>(INT_MAX)) return SQLITE_TOOBIG;
    return sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

}  // namespace

// Makes at most two passes: after a damaged file is moved aside the loop starts over with a new
// one, and if that is damaged as well, movedAside ends it. Log lines show the path as given, while
// the files are reached by the absolute name.
std::unique_ptr<SettingsStore> SqliteSettingsStore::open(const std::string& path) {
    if (path.empty()) return memoryFallback(path, "no file name given", {});
    std::error_code ec;
    // An absolute name keeps SQLite from reading the path as a URI ("file:...") or as ":memory:".
    fs::path absolute = fs::absolute(path, ec);
    if (ec) return memoryFallback(path, ec.message(), {});
    absolute = absolute.lexically_normal();
    const std::string file = absolute.string();
    fs::path folder = absolute.parent_path();
    fs::create_directories(folder, ec);
    if (ec) {
        return memoryFallback(path, "cannot create the folder " + inQuotes(folder.string()) + ": " + ec.message(), {});
    }

    bool movedAside = false;
    for (;;) {
        Connection connection;
        int rc = openConnection(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, connection);
        if (rc != SQLITE_OK) {
            // The reason is built first, because close gives up the connection that holds the
            // message.
            std::string reason = "it cannot be opened (" + errorText(connection.db, rc) + ")";
            connection.close();
            return memoryFallback(path, reason, readOnlyValues(file, path));
        }
        Inspection found = inspect(connection.db, path);
        switch (found.state) {
            case Inspection::State::Damaged: {
                // Closed before the rename, so that this connection no longer has the file or its
                // log open under the old name.
                connection.close();
                if (movedAside) return memoryFallback(path, "a fresh file is damaged too: " + found.reason, {});
                std::string aside;
                std::string error = moveAside(file, aside);
                if (!error.empty()) {
                    return memoryFallback(path, "it is damaged (" + found.reason + ") and could not be moved aside: " +
                                                    error,
                                          {});
                }
                Log::error("Settings database " + inQuotes(path) + " is damaged (" + found.reason + "); moved it to " +
                           inQuotes(aside) + " and starting a fresh store");
                movedAside = true;
                continue;
            }
            case Inspection::State::Unusable:
                connection.close();
                return memoryFallback(path, "it cannot be used (" + found.reason + ")", readOnlyValues(file, path));
            case Inspection::State::Fresh:
            case Inspection::State::Valid:
                break;
        }
        // Asked for write access, SQLite still opens a write-protected file, but read-only. The
        // inspection has then read the values already, so they go straight to the memory store.
        if (sqlite3_db_readonly(connection.db, "main") == 1) {
            connection.close();
            return memoryFallback(path, "the file is read-only", std::move(found.values));
        }
        std::string problem = configure(connection.db, found.state == Inspection::State::Fresh, path);
        if (!problem.empty()) {
            connection.close();
            return memoryFallback(path, problem, std::move(found.values));
        }
        // The file has passed its checks, so closing may again merge the log into it.
        sqlite3_db_config(connection.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        // release moves the handle to the store, whose destructor closes it from here on; left in
        // connection, it would be closed twice.
        std::unique_ptr<SqliteSettingsStore> store(
            new SqliteSettingsStore(path, connection.release(), found.values));
        if (!store->prepareStatements()) {
            // Message and values are copied out before reset, which destroys the store and the
            // connection they come from.
            std::string reason = "it cannot be used: " + std::string(sqlite3_errmsg(store->db_));
            Values values = store->values();
            store.reset();
            return memoryFallback(path, reason, std::move(values));
        }
        return store;
    }
}

SqliteSettingsStore::SqliteSettingsStore(std::string path, sqlite3* db, const Values& values)
    : MemorySettingsStore(values), path_(std::move(path)), db_(db) {}

// Statements go before the connection: with one still open, sqlite3_close_v2 would put off the
// real closing. Null handles, left when preparing failed, are ignored.
SqliteSettingsStore::~SqliteSettingsStore() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(deleteOne_);
    sqlite3_finalize(deleteEvery_);
    sqlite3_close_v2(db_);
}

// Stops at the first failure, leaving the later handles untouched and the connection's message
// describing that failure for open to report.
bool SqliteSettingsStore::prepareStatements() {
    auto prepare = [this](const char* sql, sqlite3_stmt** statement) {
        return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr) == SQLITE_OK;
    };
    return prepare(UPSERT, &upsert_) && prepare(DELETE_ONE, &deleteOne_) && prepare(DELETE_ALL, &deleteEvery_);
}

// Takes the result of the binding and steps only if it was SQLITE_OK. Reset and clearing run even
// after a failure, because the statement is used again: without the reset, later binds would fail
// with SQLITE_MISUSE, and clearing drops the pointers to the caller's text.
void SqliteSettingsStore::execute(sqlite3_stmt* statement, int rc, const char* what, const std::string_view* key) {
    if (rc == SQLITE_OK) rc = sqlite3_step(statement);
    std::string error = rc == SQLITE_DONE ? std::string() : errorText(db_, rc);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (!error.empty()) {
        std::string subject = key ? std::string(what) + " " + inQuotes(*key) : std::string(what);
        Log::error("Could not " + subject + " in the settings database " + inQuotes(path_) + ": " + error +
                   "; the change holds for this run only");
    }
}

// The three setters share this order: bind, stopping at the first failure, write through execute,
// then change memory whatever the outcome, so the running game has the value even when the write
// failed.
void SqliteSettingsStore::setInt(std::string_view key, int value) {
    int rc = bindText(upsert_, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(upsert_, 2, KindInt);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(upsert_, 3, value);
    execute(upsert_, rc, "save setting", &key);
    MemorySettingsStore::setInt(key, value);
}

void SqliteSettingsStore::setFloat(std::string_view key, float value) {
    int rc = bindText(upsert_, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(upsert_, 2, KindFloat);
    // A finite float is exact as a double, so it comes back the same: 0.1f is saved as about
    // 0.10000000149 and narrows to 0.1f again.
    if (rc == SQLITE_OK) rc = sqlite3_bind_double(upsert_, 3, static_cast<double>(value));
    execute(upsert_, rc, "save setting", &key);
    MemorySettingsStore::setFloat(key, value);
}

void SqliteSettingsStore::setString(std::string_view key, std::string_view value) {
    int rc = bindText(upsert_, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(upsert_, 2, KindString);
    if (rc == SQLITE_OK) rc = bindText(upsert_, 3, value);
    execute(upsert_, rc, "save setting", &key);
    MemorySettingsStore::setString(key, value);
}

void SqliteSettingsStore::deleteKey(std::string_view key) {
    // Deleting a missing key changes no row and still ends in SQLITE_DONE, so it is not logged as
    // an error.
    execute(deleteOne_, bindText(deleteOne_, 1, key), "delete setting", &key);
    MemorySettingsStore::deleteKey(key);
}

void SqliteSettingsStore::deleteAll() {
    // There is nothing to bind, so SQLITE_OK lets execute step at once; the null key keeps a key
    // name out of the error line.
    execute(deleteEvery_, SQLITE_OK, "delete all settings", nullptr);
    MemorySettingsStore::deleteAll();
}

}  // namespace engine
