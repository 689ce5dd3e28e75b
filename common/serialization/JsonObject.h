#pragma once

#include "common/serialization/Value.h"

#include <memory>
#include <string>
#include <string_view>

namespace Zanvo::Common {

// A small dictionary wrapper for hand-built JSON. A JsonObject is a handle: copies share one map,
// as wrappers of the same map do.
class JsonObject {
public:
    using Value = Serialization::Value;
    using ValueMap = Serialization::ValueMap;

    JsonObject() : map_(std::make_shared<ValueMap>()) {}
    explicit JsonObject(ValueMap map) : map_(std::make_shared<ValueMap>(std::move(map))) {}
    explicit JsonObject(std::shared_ptr<ValueMap> map) : map_(map ? std::move(map) : std::make_shared<ValueMap>()) {}
    JsonObject(const JsonObject& other) = default;  // shares the other's map
    JsonObject& operator=(const JsonObject& other) = default;

    // Parses with case-sensitive keys; the text must hold an object (InvalidCastError otherwise).
    // No text gives an empty object.
    static JsonObject Deserialize(std::string_view json);
    // Indented JSON text.
    std::string Serialize() const;

    // The value under the key; a missing key raises std::out_of_range.
    const Value& operator[](std::string_view key) const { return map_->at(key); }
    const Value& Get(std::string_view key) const { return map_->at(key); }
    const Value* TryGet(std::string_view key) const { return map_->Find(key); }

    // Stores the value as it is when CanSerialize accepts it; a date-time is stored as its UTC
    // round-trip text, and other values (bytes, identifiers) as their text form.
    void Set(std::string_view key, Value value);
    void Set(std::string_view key, const JsonObject& value) { map_->Set(key, Value(*value.map_)); }
    bool Remove(std::string_view key) { return map_->Remove(key); }
    bool HasKey(std::string_view key) const { return map_->HasKey(key); }
    static bool HasKey(const Value& value, std::string_view key);

    bool CanSerialize() const;
    static bool CanSerialize(const Value& value);

    ValueMap& map() { return *map_; }
    const ValueMap& map() const { return *map_; }
    const std::shared_ptr<ValueMap>& sharedMap() const { return map_; }

private:
    std::shared_ptr<ValueMap> map_;
};

}  // namespace Zanvo::Common
