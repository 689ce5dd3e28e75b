#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace engine {

// The persistent key-value store that holds the player's progress: int, float and string values
// by key, each with a default. Backed by SQLite (one row per key, write-ahead log); every set is
// committed before it returns and reads are served from memory. Reading a key as another kind
// than it was stored gives the default; setting a key as another kind replaces it.
//
// A committed set survives the process being killed at any moment (the write-ahead log with
// synchronous=NORMAL; see settings/SqliteSettingsStore.h). A set that cannot be written is logged
// as an error and holds in memory for the rest of the run.
//
// One store is current for the process (the program opens it at start-up); tests open their own.
// Stores are used from the main thread only.
class SettingsStore {
public:
    // Opens (or creates) the store at path. A damaged database is moved aside under a new name
    // with a log error and a fresh store begins; a location that cannot be written gives a log
    // error, a warning, and an in-memory store (holding what could still be read of the file).
    // Creates the folder of path when it is missing. Never throws, never returns null.
    static std::unique_ptr<SettingsStore> open(const std::string& path);
    static std::unique_ptr<SettingsStore> openInMemory();

    // $XDG_DATA_HOME/tarnwick/settings.db, else ~/.local/share/tarnwick/settings.db (the folder is
    // made by open).
    static std::string defaultPath();

    // The store the game uses. Before any is set, an in-memory store is made on first use.
    // setCurrent destroys the previous store: references to it must not be kept; null resets.
    static SettingsStore& current();
    static void setCurrent(std::unique_ptr<SettingsStore> store);

    virtual ~SettingsStore() = default;

    // Keys are looked up as they are given: a literal key builds no string.
    virtual int getInt(std::string_view key, int defaultValue = 0) const = 0;
    virtual float getFloat(std::string_view key, float defaultValue = 0.0f) const = 0;
    virtual std::string getString(std::string_view key, std::string_view defaultValue = {}) const = 0;
    virtual void setInt(std::string_view key, int value) = 0;
    virtual void setFloat(std::string_view key, float value) = 0;
    virtual void setString(std::string_view key, std::string_view value) = 0;
    virtual bool hasKey(std::string_view key) const = 0;
    virtual void deleteKey(std::string_view key) = 0;
    virtual void deleteAll() = 0;

    // False for the in-memory fallback: nothing set survives the process.
    virtual bool isPersistent() const = 0;
    // The database file, empty for an in-memory store.
    virtual std::string path() const = 0;
};

}  // namespace engine
