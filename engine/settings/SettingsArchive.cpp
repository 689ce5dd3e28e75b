/*
 * Moves all settings between the SQLite database and a single file holding JSON framed with the
 * caller's secret. Export reads the rows into JSON, frames that in memory and writes the file in
 * one go. Import unframes the file and checks every entry before it opens the database, then keeps
 * a copy of an existing database and replaces all rows in one transaction. Failures in these steps
 * come back as false with the reason in the error string.
 */
#include "engine/settings/SettingsArchive.h"

#include "engine/SettingsStore.h"

#include "common/utility/Exceptions.h"
#include "common/utility/MemoryStream.h"
#include "common/utility/StreamExtensions.h"

#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <set>
#include <span>
#include <vector>

namespace engine {

namespace {

namespace fs = std::filesystem;
namespace cu = Zanvo::Common::Utility;
using json = nlohmann::ordered_json;

// The settings database's own layout (see SqliteSettingsStore): the table, its kinds and the
// application id that tells our file from any other SQLite database.
constexpr int APPLICATION_ID = 0x54726e77;
// These numbers are stored in the kind column, so changing one would make existing rows read as
// another kind.
enum Kind : int { KindInt = 0, KindFloat = 1, KindString = 2 };

// Only a view: the text must outlive the span.
std::span<const std::uint8_t> bytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Owns one connection, and open is meant to be called once per object, as a second call would
// overwrite the handle. SQLite usually returns a handle even when opening fails, and the
// destructor closes that one too.
class Database {
public:
    ~Database() {
        if (db_) sqlite3_close(db_);
    }
    bool open(const std::string& path, int flags, std::string& error) {
        if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
            error = "cannot open the settings database " + path + ": " + message();
            return false;
        }
        // Waits up to a second for another connection's lock before giving up as busy.
        sqlite3_busy_timeout(db_, 1000);
        sqlite3_stmt* id = nullptr;
        int appId = 0;
        if (sqlite3_prepare_v2(db_, "PRAGMA application_id", -1, &id, nullptr) == SQLITE_OK &&
            sqlite3_step(id) == SQLITE_ROW) {
            appId = sqlite3_column_int(id, 0);
        }
        sqlite3_finalize(id);
        if (appId != APPLICATION_ID) {
            error = path + " is not a Tarnwick settings database";
            return false;
        }
        return true;
    }
    sqlite3* get() const { return db_; }
    // SQLite leaves the handle null only when it could not allocate one.
    std::string message() const { return db_ ? sqlite3_errmsg(db_) : "out of memory"; }
    bool exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

private:
    sqlite3* db_ = nullptr;
};

// Finalizes on every way out of a function; finalizing null after a failed prepare does nothing.
// Declare it after its Database, so that it is destroyed first: a connection with open statements
// refuses to close.
struct Statement {
    sqlite3_stmt* handle = nullptr;
    ~Statement() { sqlite3_finalize(handle); }
};

// Taking the length from SQLite keeps zero bytes inside a text. The pointer is fetched before the
// length so that both describe the same form of the value.
std::string text(sqlite3_stmt* row, int column) {
    const void* bytes = sqlite3_column_blob(row, column);
    return {static_cast<const char*>(bytes), static_cast<std::size_t>(sqlite3_column_bytes(row, column))};
}

// The entries of the database as the payload's array; rows whose value does not fit their kind
// are left out, as the store itself leaves them out.
bool readEntries(Database& db, json& entries, std::string& error) {
    // Sorting by key gives the same settings the same order in every export.
    Statement rows;
    if (sqlite3_prepare_v2(db.get(), "SELECT key, kind, value FROM settings ORDER BY key", -1, &rows.handle,
                           nullptr) != SQLITE_OK) {
        error = "cannot read the settings: " + db.message();
        return false;
    }
    entries = json::array();
    int rc;
    while ((rc = sqlite3_step(rows.handle)) == SQLITE_ROW) {
        json entry = {{"key", text(rows.handle, 0)}};
        const int type = sqlite3_column_type(rows.handle, 2);
        // Inside this switch, continue moves on to the next row and so skips the push_back below.
        switch (sqlite3_column_int(rows.handle, 1)) {
            case KindInt:
                if (type != SQLITE_INTEGER) continue;
                entry["int"] = sqlite3_column_int64(rows.handle, 2);
                break;
            case KindFloat:
                // SQLite stores a NaN as NULL and JSON has no NaN either, so null carries it
                // through the file, and replaceEntries binds it as NULL again.
                if (type == SQLITE_NULL) {
                    entry["float"] = nullptr;  // NaN
                } else if (type == SQLITE_FLOAT || type == SQLITE_INTEGER) {
                    // A whole number can come back typed as an integer, depending on the column;
                    // reading it as a double covers both.
                    entry["float"] = sqlite3_column_double(rows.handle, 2);
                } else {
                    continue;
                }
                break;
            case KindString:
                if (type != SQLITE_TEXT && type != SQLITE_BLOB) continue;
                entry["string"] = text(rows.handle, 2);
                break;
            default:
                continue;
        }
        entries.push_back(std::move(entry));
    }
    // The loop ends on anything that is not a row. Only SQLITE_DONE means the end was reached;
    // without this test an error halfway would pass for a shorter list.
    if (rc != SQLITE_DONE) {
        error = "cannot read the settings: " + db.message();
        return false;
    }
    return true;
}

// Writes through a temporary file beside it, synced, then renamed into place.
bool writeWhole(const std::string& file, const std::vector<std::uint8_t>& bytes, std::string& error) {
    // Staying in the same folder keeps both names on one file system, which rename needs.
    const std::string temp = file + ".temp";
    // O_TRUNC empties a leftover from an interrupted run, and O_NOFOLLOW refuses a symbolic link
    // at the temporary name.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        error = "cannot write " + file;
        return false;
    }
    std::size_t written = 0;
    // write may take fewer bytes than offered, so it continues from where it stopped. An error
    // leaves the count short, which the comparison below turns into a failure.
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n <= 0) break;
        written += static_cast<std::size_t>(n);
    }
    // Syncing comes before the rename; the other way round, a crash could leave the final name on
    // incomplete data.
    const bool ok = written == bytes.size() && ::fsync(fd) == 0;
    ::close(fd);
    // When any step fails, a file already at the destination keeps its old content.
    if (!ok || ::rename(temp.c_str(), file.c_str()) != 0) {
        ::unlink(temp.c_str());
        error = "cannot write " + file;
        return false;
    }
    return true;
}

bool readWhole(const std::string& file, std::vector<std::uint8_t>& bytes, std::string& error) {
    // O_NONBLOCK keeps the open from hanging on a named pipe without a writer; the regular-file
    // test then refuses it.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = "cannot read " + file;
        return false;
    }
    struct stat info {};
    // Asking the open descriptor rather than the name means the checks apply to the very file
    // being read.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        error = file + " is not a regular file";
        return false;
    }
    // Tested before the resize, so the limit also bounds the memory taken.
    if (static_cast<std::uintmax_t>(info.st_size) > SettingsArchive::MAX_FILE_BYTES) {
        ::close(fd);
        error = file + " is too large to be a progress file";
        return false;
    }
    bytes.resize(static_cast<std::size_t>(info.st_size));
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    // The count falls short if the file shrank after its size was taken.
    if (got != bytes.size()) {
        error = "cannot read " + file;
        return false;
    }
    return true;
}

// The value's JSON type goes with the kind: an integer, a number or null, or a string.
// replaceEntries relies on this when it unpacks the value.
struct Entry {
    std::string key;
    Kind kind = KindInt;
    json value;
};

// The payload's entries, every one checked; false (naming the first bad one) otherwise.
bool parsePayload(const std::string& payload, std::vector<Entry>& out, std::string& error) {
    json doc;
    try {
        doc = json::parse(payload);
    } catch (const json::parse_error& e) {
        error = std::string("its content is not JSON (") + e.what() + ")";
        return false;
    }
    if (!doc.is_object() || doc.value("format", "") != SettingsArchive::FORMAT) {
        error = "it is not a Tarnwick progress file";
        return false;
    }
    // Just the one version is accepted; another is refused before any entry is looked at.
    if (!doc.contains("version") || !doc["version"].is_number_integer() ||
        doc["version"].get<int>() != SettingsArchive::VERSION) {
        error = "it is a progress file of a version this program does not know";
        return false;
    }
    if (!doc.contains("entries") || !doc["entries"].is_array()) {
        error = "it has no list of entries";
        return false;
    }
    // Remembers the keys met so far, so a repeated key is refused here instead of being left for
    // the database to settle.
    std::set<std::string> keys;
    std::size_t index = 0;
    for (const json& e : doc["entries"]) {
        // Counts from 0, so a fault in the third entry is reported as "entry 2".
        const std::string where = "entry " + std::to_string(index++);
        // A size of 2 means the key and exactly one other member: {"key":"a","int":1,"float":2}
        // has three and is refused.
        if (!e.is_object() || !e.contains("key") || !e["key"].is_string() || e["key"].get<std::string>().empty() ||
            e.size() != 2) {
            error = where + " is not a key with one value";
            return false;
        }
        Entry entry;
        entry.key = e["key"].get<std::string>();
        if (!keys.insert(entry.key).second) {
            error = where + " repeats the key \"" + entry.key + "\"";
            return false;
        }
        // An "int" of 3000000000 is above INT_MAX, fits none of the later branches either and ends
        // in the error below.
        if (e.contains("int") && e["int"].is_number_integer() && e["int"].get<std::int64_t>() >= INT_MIN &&
            e["int"].get<std::int64_t>() <= INT_MAX) {
            entry.kind = KindInt;
            entry.value = e["int"];
        } else if (e.contains("float") && (e["float"].is_number() || e["float"].is_null())) {
            entry.kind = KindFloat;
            entry.value = e["float"];
        } else if (e.contains("string") && e["string"].is_string()) {
            entry.kind = KindString;
            entry.value = e["string"];
        } else {
            error = where + " (\"" + entry.key + "\") has no int, float or string value that fits";
            return false;
        }
        out.push_back(std::move(entry));
    }
    return true;
}

// Puts the UTC time into the name. A second import within the same second gets "-1" appended, the
// next "-2". The name has to be unused because VACUUM INTO refuses a target that already has
// content.
std::string backupName(const std::string& database) {
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &parts);
    std::string name = database + ".before-import-" + stamp;
    std::error_code ec;
    for (int n = 1; fs::exists(name, ec); ++n) name = database + ".before-import-" + stamp + "-" + std::to_string(n);
    return name;
}

// Deleting and inserting share one transaction, so the table ends up either wholly new or as it
// was. Keys absent from the entries are gone afterwards.
bool replaceEntries(Database& db, const std::vector<Entry>& entries, std::string& error) {
    // IMMEDIATE takes the write lock at once, so a clash with another writer shows before anything
    // has changed.
    if (!db.exec("BEGIN IMMEDIATE")) {
        error = "cannot change the settings: " + db.message();
        return false;
    }
    Statement insert;
    bool ok = db.exec("DELETE FROM settings") &&
              sqlite3_prepare_v2(db.get(), "INSERT INTO settings(key, kind, value) VALUES(?1, ?2, ?3)", -1,
                                 &insert.handle, nullptr) == SQLITE_OK;
    // The first failure clears ok and stops the loop, leaving the rollback below to undo the rows
    // already written.
    for (std::size_t i = 0; ok && i < entries.size(); ++i) {
        const Entry& e = entries[i];
        // A stepped statement must be reset before it can be bound again. The old bindings survive
        // a reset, but all three are set anew each round.
        sqlite3_reset(insert.handle);
        // The explicit length keeps zero bytes in a key, and SQLITE_TRANSIENT makes SQLite take
        // its own copy.
        sqlite3_bind_text(insert.handle, 1, e.key.data(), static_cast<int>(e.key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(insert.handle, 2, e.kind);
        if (e.kind == KindInt) {
            sqlite3_bind_int64(insert.handle, 3, e.value.get<std::int64_t>());
        } else if (e.kind == KindFloat && e.value.is_null()) {
            sqlite3_bind_null(insert.handle, 3);
        } else if (e.kind == KindFloat) {
            sqlite3_bind_double(insert.handle, 3, e.value.get<double>());
        } else {
            const std::string& s = e.value.get_ref<const std::string&>();
            sqlite3_bind_text(insert.handle, 3, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        }
        ok = sqlite3_step(insert.handle) == SQLITE_DONE;
    }
    if (!ok || !db.exec("COMMIT")) {
        // The message is read before the rollback, which would replace it with its own result. A
        // failed COMMIT can leave the transaction open, so that case is rolled back as well.
        error = "cannot change the settings: " + db.message();
        db.exec("ROLLBACK");
        return false;
    }
    return true;
}

}  // namespace

bool SettingsArchive::exportTo(const std::string& database, const std::string& file, std::string_view secret,
                               std::string& error) {
    std::error_code ec;
    // Checked first so that a player without saved progress is told so, rather than given SQLite's
    // message about opening a file.
    if (!fs::is_regular_file(database, ec)) {
        error = "there is no progress to export: no settings database at " + database;
        return false;
    }
    Database db;
    if (!db.open(database, SQLITE_OPEN_READONLY, error)) return false;
    json entries;
    if (!readEntries(db, entries, error)) return false;
    std::string payload;
    try {
        payload = json{{"format", FORMAT}, {"version", VERSION}, {"entries", std::move(entries)}}.dump(1);
    } catch (const json::type_error&) {
        error = "a stored text is not UTF-8 and cannot be exported";
        return false;
    }
    cu::MemoryStream framed;
    // The frame is finished in memory before writeWhole touches the disk.
    cu::StreamExtensions::WriteTamperProofData(
        framed, [&](cu::Stream& out) { out.Write(bytesOf(payload)); }, bytesOf(secret));
    return writeWhole(file, framed.Bytes(), error);
}

bool SettingsArchive::importFrom(const std::string& file, const std::string& database, std::string_view secret,
                                 std::string& backup, std::string& error) {
    // Stays empty unless a copy was made, so the caller can tell whether there is one. It remains
    // set if replacing the rows fails afterwards.
    backup.clear();
    std::vector<std::uint8_t> bytes;
    if (!readWhole(file, bytes, error)) return false;
    std::string payload;
    try {
        cu::MemoryStream in(std::move(bytes));
        cu::StreamExtensions::ReadTamperProofData(
            in, cu::ReadDataFunc([&](cu::Stream& s) {
                const std::vector<std::uint8_t> data = cu::StreamExtensions::ReadAllBytes(s);
                payload.assign(data.begin(), data.end());
            }),
            bytesOf(secret));
        // Bytes left over after the frame count as damage; throwing inside the try gives them the
        // same message as the other faults.
        if (in.Position() != in.Length()) throw cu::InvalidTamperProofDataException("data after the payload");
    } catch (const std::exception&) {
        error = file + " is damaged, truncated or not a progress file of this game";
        return false;
    }
    std::vector<Entry> entries;
    if (!parsePayload(payload, entries, error)) {
        // The reasons from parsePayload begin with "it" or "entry", so they read on from the file
        // name.
        error = file + ": " + error;
        return false;
    }

    std::error_code ec;
    // Must be asked before the store is opened below, which creates the database; otherwise a
    // fresh, empty one would be backed up.
    const bool existed = fs::exists(database, ec);
    if (!existed) {
        // A fresh store makes the database with its table; nothing to keep a copy of.
        SettingsStore::open(database);
    }
    Database db;
    // Without the create flag, this fails if the store above could not make the file.
    if (!db.open(database, SQLITE_OPEN_READWRITE, error)) return false;
    if (existed) {
        const std::string copy = backupName(database);
        Statement vacuum;
        // VACUUM INTO copies what SQLite itself reads, including changes still in a write-ahead
        // log that a plain file copy would miss. It cannot run inside a transaction, so it comes
        // before replaceEntries. Binding the path spares quoting it.
        if (sqlite3_prepare_v2(db.get(), "VACUUM INTO ?1", -1, &vacuum.handle, nullptr) != SQLITE_OK ||
            sqlite3_bind_text(vacuum.handle, 1, copy.c_str(), -1, SQLITE_TRANSIENT) != SQLITE_OK ||
            sqlite3_step(vacuum.handle) != SQLITE_DONE) {
            error = "cannot keep a copy of the current progress at " + copy + ": " + db.message() +
                    "; nothing was imported";
            return false;
        }
        // Set only once the copy is complete, so the caller is not pointed at a partial one.
        backup = copy;
    }
    return replaceEntries(db, entries, error);
}

}  // namespace engine
