/*
 * Reads values out of a parsed JSON tree according to each node's type tag.
 */
#include "engine/JsonNode.h"

namespace engine {

// Gives 0.0 for a node that is no number, so test isNumber() first. Integers beyond 2^53 may
// round: 9007199254740993 becomes 9007199254740992.
double JsonNode::asDouble() const {
    switch (type) {
    case Type::Integer: return static_cast<double>(integer);
    case Type::Unsigned: return static_cast<double>(unsignedInteger);
    case Type::Float: return number;
    default: return 0.0;
    }
}

const JsonNode* JsonNode::find(std::string_view key) const {
    // With duplicate keys the first one wins.
    for (const Member& m : members) {
        if (m.key == key) return &m.value;
    }
    return nullptr;
}

const char* JsonNode::typeDescription() const {
    switch (type) {
    case Type::Null: return "null";
    case Type::Bool: return "a boolean";
    case Type::Integer:
    case Type::Unsigned: return "an integer";
    case Type::Float: return "a number with a fraction";
    case Type::String: return "a string";
    case Type::Array: return "an array";
    case Type::Object: return "an object";
    }
    return "a value";
}

}  // namespace engine
