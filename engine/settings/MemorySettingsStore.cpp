#include "engine/settings/MemorySettingsStore.h"

namespace engine {

int MemorySettingsStore::getInt(const std::string& key, int defaultValue) const {
    const int* value = find<int>(key);
    return value ? *value : defaultValue;
}

float MemorySettingsStore::getFloat(const std::string& key, float defaultValue) const {
    const float* value = find<float>(key);
    return value ? *value : defaultValue;
}

std::string MemorySettingsStore::getString(const std::string& key, const std::string& defaultValue) const {
    const std::string* value = find<std::string>(key);
    return value ? *value : defaultValue;
}

void MemorySettingsStore::setInt(const std::string& key, int value) { values_.insert_or_assign(key, value); }

void MemorySettingsStore::setFloat(const std::string& key, float value) { values_.insert_or_assign(key, value); }

void MemorySettingsStore::setString(const std::string& key, const std::string& value) {
    values_.insert_or_assign(key, value);
}

bool MemorySettingsStore::hasKey(const std::string& key) const { return values_.contains(key); }

void MemorySettingsStore::deleteKey(const std::string& key) { values_.erase(key); }

void MemorySettingsStore::deleteAll() { values_.clear(); }

}  // namespace engine
