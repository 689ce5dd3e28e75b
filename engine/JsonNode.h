#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// A JSON value of a data file with the byte offset where it starts, so that a fault found
// while binding it can name its line and column. Built by DataFile from nlohmann-json's
// strict parser.
struct JsonNode {
    enum class Type : std::uint8_t { Null, Bool, Integer, Unsigned, Float, String, Array, Object };

    struct Member;

    Type type = Type::Null;
    bool boolean = false;
    std::int64_t integer = 0;
    std::uint64_t unsignedInteger = 0;
    double number = 0.0;
    std::size_t offset = 0;
    std::string string;
    std::vector<JsonNode> items;
    std::vector<Member> members;

    bool isNull() const { return type == Type::Null; }
    bool isNumber() const { return type == Type::Integer || type == Type::Unsigned || type == Type::Float; }
    bool isInteger() const { return type == Type::Integer || type == Type::Unsigned; }
    bool isString() const { return type == Type::String; }
    bool isArray() const { return type == Type::Array; }
    bool isObject() const { return type == Type::Object; }
    bool isBool() const { return type == Type::Bool; }
    double asDouble() const;
    // A member by key, or null.
    const JsonNode* find(std::string_view key) const;
    // "a number", "a string", ... for messages.
    const char* typeDescription() const;
};

struct JsonNode::Member {
    std::string key;
    std::size_t keyOffset = 0;
    JsonNode value;
};

}  // namespace engine
