#pragma once

#include "engine/SettingsStore.h"
#include "engine/settings/SettingsTable.h"

#include <string>
#include <unordered_map>
#include <variant>

namespace engine {

// Settings held in memory only: the store of tests and headless runs, the fallback when the
// database cannot be used, and the read cache of the SQLite store.
class MemorySettingsStore : public SettingsStore {
public:
    // The alternative held tells the kind a key was stored as.
    using Value = std::variant<int, float, std::string>;
    using Values = std::unordered_map<std::string, Value>;

    MemorySettingsStore() = default;
    explicit MemorySettingsStore(const Values& values);

    int getInt(std::string_view key, int defaultValue = 0) const override;
    float getFloat(std::string_view key, float defaultValue = 0.0f) const override;
    std::string getString(std::string_view key, std::string_view defaultValue = {}) const override;
    void setInt(std::string_view key, int value) override;
    void setFloat(std::string_view key, float value) override;
    void setString(std::string_view key, std::string_view value) override;
    bool hasKey(std::string_view key) const override;
    void deleteKey(std::string_view key) override;
    void deleteAll() override;

    bool isPersistent() const override { return false; }
    std::string path() const override { return {}; }

    // A copy of every key and value.
    Values values() const;

private:
    SettingsTable table_;
};

}  // namespace engine
