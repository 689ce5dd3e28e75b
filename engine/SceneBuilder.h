#pragma once

#include "engine/BindContext.h"
#include "engine/SceneData.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;
class DataLoader;
class Engine;
class SceneObject;
class Transform;

// Makes objects from checked scene and template entries. All objects of one build exist and
// have their fields set (references resolved within each file) before any creation hook runs;
// then the hooks run in entry order.
class SceneBuilder : public BindContext {
public:
    SceneBuilder(Engine& engine, DataLoader& loader);
    ~SceneBuilder() override;

    // The objects of one file's entries (a scene's list or a template's root).
    SceneObject* build(const ObjectDef& def, const DataFile& file, Transform* parent);
    std::vector<SceneObject*> buildAll(const std::vector<ObjectDef>& defs, const DataFile& file);
    // Binds the fields and runs the creation hooks. Call once, after the builds.
    void finish();

    bool checking() const override { return false; }
    bool fail(const JsonNode& at, const std::string& what) override;
    void missing(const JsonNode& at, const std::string& what) override;
    Target resolve(const std::string& id) override;
    bool loadTemplate(const JsonNode& at, const std::string& name, TemplateRef& out) override;
    bool checkAssetPath(const JsonNode& at, const std::string& path) override;
    std::shared_ptr<void> asset(std::type_index kind, const std::string& path) override;

private:
    struct Scope {
        const DataFile* file = nullptr;
        std::unordered_map<std::string, Target> ids;
    };
    struct Binding {
        Component* component;
        const FieldInfo* field;
        const JsonNode* value;
        Scope* scope;
        const std::string* typeName;
    };

    SceneObject* buildIn(const ObjectDef& def, Transform* parent, Scope& scope);
    void addComponents(SceneObject& object, const std::vector<ComponentDef>& defs, Scope& scope, bool overrideExisting);
    std::string place(const JsonNode& at) const;

    Engine& engine_;
    DataLoader& loader_;
    std::vector<std::unique_ptr<Scope>> scopes_;
    std::vector<Binding> bindings_;
    std::vector<SceneObject*> created_;
    const Binding* current_ = nullptr;
    bool finished_ = false;
};

}  // namespace engine
