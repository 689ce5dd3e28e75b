/*
 * Routes the factory calls to the SQLite and in-memory implementations, works out the per-user
 * database path, and owns the process-wide current store in one function-local static. current()
 * fills that slot lazily, so it has a store to return before the first setCurrent() and again
 * after a reset with null.
 */
#include "engine/SettingsStore.h"

#include "engine/settings/MemorySettingsStore.h"
#include "engine/settings/SqliteSettingsStore.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace engine {

namespace {

std::unique_ptr<SettingsStore>& currentSlot() {
    static std::unique_ptr<SettingsStore> store;
    return store;
}

std::string homeFolder() {
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    // sysconf gives -1 when the system states no limit, and 16384 bytes serve instead. The strings
    // of entry live in this buffer, so the folder is returned as a copy.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir) {
        return found->pw_dir;
    }
    return {};
}

}  // namespace

std::unique_ptr<SettingsStore> SettingsStore::open(const std::string& path) { return SqliteSettingsStore::open(path); }

std::unique_ptr<SettingsStore> SettingsStore::openInMemory() { return std::make_unique<MemorySettingsStore>(); }

std::string SettingsStore::defaultPath() {
    std::filesystem::path base;
    // A relative XDG_DATA_HOME is invalid and is ignored, as the base-directory rules ask.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && dataHome[0] == '/') {
        base = dataHome;
    } else {
        std::string home = homeFolder();
        // Without a home folder the path is relative to the working directory:
        // ./tarnwick/settings.db.
        base = home.empty() ? std::filesystem::path(".") : std::filesystem::path(home) / ".local" / "share";
    }
    return (base / "tarnwick" / "settings.db").string();
}

SettingsStore& SettingsStore::current() {
    std::unique_ptr<SettingsStore>& store = currentSlot();
    if (!store) store = openInMemory();
    return *store;
}

void SettingsStore::setCurrent(std::unique_ptr<SettingsStore> store) { currentSlot() = std::move(store); }

}  // namespace engine
