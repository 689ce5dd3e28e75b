#pragma once

#include "engine/JsonNode.h"
#include "engine/TemplateRef.h"

#include <memory>
#include <string>
#include <typeindex>

namespace engine {

class Component;
class SceneObject;

// What a field binding needs from the loader: where to report faults, how to find objects by
// their id in the same file, and how to reach templates and assets. A file is first checked
// (nothing created, references not resolved), then bound to the objects made from it.
class BindContext {
public:
    virtual ~BindContext() = default;

    virtual bool checking() const = 0;
    // A fault of the file at that value: the file is refused. Always returns false.
    virtual bool fail(const JsonNode& at, const std::string& what) = 0;
    // A reference that leads nowhere: logged with its place; the load goes on.
    virtual void missing(const JsonNode& at, const std::string& what) = 0;

    struct Target {
        SceneObject* object = nullptr;
        // Set when the id names a component entry.
        Component* component = nullptr;
    };
    virtual Target resolve(const std::string& id) = 0;

    // False after fail() for a template file that is bad; a missing one is reported with
    // missing() and leaves out empty.
    virtual bool loadTemplate(const JsonNode& at, const std::string& name, TemplateRef& out) = 0;
    // False after fail() for a path that would leave the data folder.
    virtual bool checkAssetPath(const JsonNode& at, const std::string& path) = 0;
    // The loaded asset, or null (no loader for the kind yet, or no such file).
    virtual std::shared_ptr<void> asset(std::type_index kind, const std::string& path) = 0;
};

}  // namespace engine
