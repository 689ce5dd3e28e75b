#pragma once

#include "engine/DataFile.h"
#include "engine/JsonNode.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class ComponentType;
class ObjectTemplate;
struct FieldInfo;

// A checked component entry of a data file; field values stay JSON until an object is made.
struct ComponentDef {
    const ComponentType* type = nullptr;
    std::string id;
    std::optional<bool> enabled;
    std::vector<std::pair<const FieldInfo*, const JsonNode*>> fields;
    const JsonNode* node = nullptr;
};

// A checked object entry: a plain object, or an instance of a template with overrides.
struct ObjectDef {
    const JsonNode* node = nullptr;
    std::string id;
    std::optional<std::string> name;
    std::optional<std::string> tag;
    std::optional<int> layer;
    std::optional<bool> active;
    std::optional<glm::vec3> position;
    std::optional<glm::quat> rotation;
    std::optional<glm::vec3> scale;
    std::vector<ComponentDef> components;
    std::vector<ObjectDef> children;
    std::shared_ptr<const ObjectTemplate> instanceOf;
    std::string templateName;
};

// An object template file, read and checked once.
class ObjectTemplate {
public:
    std::string name;
    std::shared_ptr<const DataFile> file;
    ObjectDef root;
};

// A scene file, read and checked.
class SceneData {
public:
    std::string name;
    std::shared_ptr<const DataFile> file;
    std::vector<ObjectDef> objects;
};

}  // namespace engine
