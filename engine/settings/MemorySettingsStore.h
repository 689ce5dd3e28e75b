#pragma once

#include "engine/SettingsStore.h"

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
    explicit MemorySettingsStore(Values values) : values_(std::move(values)) {}

    int getInt(const std::string& key, int defaultValue = 0) const override;
    float getFloat(const std::string& key, float defaultValue = 0.0f) const override;
    std::string getString(const std::string& key, const std::string& defaultValue = "") const override;
    void setInt(const std::string& key, int value) override;
    void setFloat(const std::string& key, float value) override;
    void setString(const std::string& key, const std::string& value) override;
    bool hasKey(const std::string& key) const override;
    void deleteKey(const std::string& key) override;
    void deleteAll() override;

    bool isPersistent() const override { return false; }
    std::string path() const override { return {}; }

    const Values& values() const { return values_; }

private:
    template <typename T>
    const T* find(const std::string& key) const {
        auto it = values_.find(key);
        return it == values_.end() ? nullptr : std::get_if<T>(&it->second);
    }

    Values values_;
};

}  // namespace engine
