#pragma once

// Edits of a scene file's JSON for tests that load a changed copy of a course.
#include <nlohmann/json.hpp>

#include <set>
#include <string>

namespace level_test {

inline nlohmann::json* findNamed(nlohmann::json& objects, const std::string& name) {
    for (nlohmann::json& o : objects) {
        if (o.value("name", "") == name) return &o;
        if (o.contains("children")) {
            if (nlohmann::json* found = findNamed(o["children"], name)) return found;
        }
    }
    return nullptr;
}

inline void collectIds(const nlohmann::json& node, std::set<std::string>& ids) {
    if (node.is_object()) {
        if (node.contains("id")) ids.insert(node["id"].get<std::string>());
        for (const auto& [key, value] : node.items()) collectIds(value, ids);
    } else if (node.is_array()) {
        for (const nlohmann::json& item : node) collectIds(item, ids);
    }
}

// A copy of a subtree whose ids, and the references to them, carry a suffix.
inline nlohmann::json renamedCopy(nlohmann::json node, const std::set<std::string>& ids, const std::string& suffix) {
    if (node.is_string()) {
        if (ids.count(node.get<std::string>())) return node.get<std::string>() + suffix;
    } else if (node.is_object() || node.is_array()) {
        for (auto& item : node) item = renamedCopy(item, ids, suffix);
    }
    return node;
}

}  // namespace level_test
