/*
 * Offers typed reads and writes over a SettingsTable, which holds all the data. A getter returns
 * the default both when the key is absent and when it was stored as another kind; nothing is
 * converted. The Values map made by values() can be passed to the constructor to fill another
 * store with the same kinds.
 */
#include "engine/settings/MemorySettingsStore.h"

namespace engine {

namespace {
using Kind = SettingsTable::Kind;
}

// The last branch relies on string being the one alternative left; a fourth type in Value would
// make std::get throw here.
MemorySettingsStore::MemorySettingsStore(const Values& values) {
    for (const auto& [key, value] : values) {
        if (const int* i = std::get_if<int>(&value)) {
            table_.setInt(key, *i);
        } else if (const float* f = std::get_if<float>(&value)) {
            table_.setFloat(key, *f);
        } else {
            table_.setString(key, std::get<std::string>(value));
        }
    }
}

// With 3 stored as an int, getInt gives 3 but getFloat gives its default, not 3.0. The item is
// examined only after find has succeeded.
int MemorySettingsStore::getInt(std::string_view key, int defaultValue) const {
    SettingsTable::Item item;
    return table_.find(key, item) && item.kind == Kind::Int ? item.intValue : defaultValue;
}

float MemorySettingsStore::getFloat(std::string_view key, float defaultValue) const {
    SettingsTable::Item item;
    return table_.find(key, item) && item.kind == Kind::Float ? item.floatValue : defaultValue;
}

std::string MemorySettingsStore::getString(std::string_view key, std::string_view defaultValue) const {
    SettingsTable::Item item;
    // The text pointer is followed only for the String kind, and the caller receives its own copy.
    if (table_.find(key, item) && item.kind == Kind::String) return *item.text;
    return std::string(defaultValue);
}

void MemorySettingsStore::setInt(std::string_view key, int value) { table_.setInt(key, value); }

void MemorySettingsStore::setFloat(std::string_view key, float value) { table_.setFloat(key, value); }

void MemorySettingsStore::setString(std::string_view key, std::string_view value) { table_.setString(key, value); }

// True for a key of any kind, so it can hold while a getter for another kind still returns its
// default.
bool MemorySettingsStore::hasKey(std::string_view key) const { return table_.contains(key); }

void MemorySettingsStore::deleteKey(std::string_view key) { table_.erase(key); }

void MemorySettingsStore::deleteAll() { table_.clear(); }

// Keys and texts are copied into owned strings, so the result outlives later changes to the table.
MemorySettingsStore::Values MemorySettingsStore::values() const {
    Values all;
    all.reserve(table_.size());
    table_.forEach([&all](std::string_view key, const SettingsTable::Item& item) {
        switch (item.kind) {
            case Kind::Int: all.emplace(key, item.intValue); break;
            case Kind::Float: all.emplace(key, item.floatValue); break;
            // Every kind other than Int and Float is read as text here, so a new kind needs a case
            // of its own.
            default: all.emplace(key, *item.text); break;
        }
    });
    return all;
}

}  // namespace engine
