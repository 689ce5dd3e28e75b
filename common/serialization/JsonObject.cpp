/*
 * Wraps a map of values as a JSON object, with ZanvoJson doing the conversion from and to text.
 * Set keeps the map writable as JSON by turning byte arrays, identifiers and date-times into
 * strings, and CanSerialize is the test for values that still hold one of these.
 */
#include "common/serialization/JsonObject.h"

#include "common/serialization/ZanvoJson.h"

#include <vector>

namespace Zanvo::Common {

using Serialization::ValueKind;

JsonObject JsonObject::Deserialize(std::string_view json) {
    // Empty text gives an empty object, while a root that is not a map, such as a list, throws
    // below.
    if (json.empty()) return JsonObject();
    Value v = Serialization::Parsing::ZanvoJson::Deserialize(json, false);
    if (!v.IsMap()) {
        throw Serialization::InvalidCastError(std::string("Unable to cast a JSON ") + Serialization::ToString(v.kind()) +
                                              " to a JSON object.");
    }
    return JsonObject(std::move(v.AsMap()));
}

std::string JsonObject::Serialize() const {
    std::string out;
    Serialization::Parsing::ZanvoJson::SerializeTo(*map_, out, true);
    return out;
}

void JsonObject::Set(std::string_view key, Value value) {
    // The original kind is not kept: a byte array set here is found later as a Base64 string.
    switch (value.kind()) {
        case ValueKind::DateTime: map_->Set(key, Value(value.As<Serialization::DateTime>().ToString())); return;
        case ValueKind::Guid: map_->Set(key, Value(value.As<Serialization::Guid>().ToString())); return;
        case ValueKind::Bytes: map_->Set(key, Value(Serialization::ToBase64(value.As<Serialization::Bytes>()))); return;
        default: break;
    }
    // A list holding a byte array fails this test and is stored as one string, so later lookups
    // find text instead of a list.
    if (CanSerialize(value)) {
        map_->Set(key, std::move(value));
    } else {
        // A container holding values without a text of their own: keep its JSON text.
        map_->Set(key, Value(Serialization::Parsing::ZanvoJson::Serialize(value)));
    }
}

bool JsonObject::HasKey(const Value& value, std::string_view key) {
    // TryAs gives null for other kinds, so a value that is not a map answers false instead of
    // throwing.
    const auto* map = value.TryAs<ValueMap>();
    return map && map->HasKey(key);
}

bool JsonObject::CanSerialize() const {
    for (const auto& e : *map_) {
        if (!CanSerialize(e.value)) return false;
    }
    return true;
}

bool JsonObject::CanSerialize(const Value& root) {
    // Walks without recursion: the tree may be deep.
    std::vector<const Value*> pending{&root};
    // The stack holds pointers into the tree, which must not change during the walk. Visiting
    // order does not matter, since a single offending value at any depth settles the answer.
    while (!pending.empty()) {
        const Value* v = pending.back();
        pending.pop_back();
        switch (v->kind()) {
            case ValueKind::Bytes:
            case ValueKind::Guid:
            case ValueKind::DateTime: return false;
            case ValueKind::List:
                for (const Value& c : v->AsList()) pending.push_back(&c);
                break;
            case ValueKind::Map:
                for (const auto& e : v->AsMap()) pending.push_back(&e.value);
                break;
            default: break;
        }
    }
    return true;
}

}  // namespace Zanvo::Common
