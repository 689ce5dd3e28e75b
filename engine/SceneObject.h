#pragma once

#include "engine/Component.h"
#include "engine/ComponentCast.h"
#include "engine/TemplateRef.h"
#include "engine/Transform.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class Component;
class Engine;

// A thing in the scene: name, tag, layer, active flag, a transform and components. Objects
// are created by the Engine (createObject, instantiate, scene loads) and owned by it; a
// pointer stays valid until the end of the frame in which the object is destroyed.
class SceneObject {
public:
    static constexpr int LAYER_COUNT = 32;

    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    Engine& engine() const { return *engine_; }
    // Unique for the engine's lifetime, in creation order.
    std::uint64_t id() const { return id_; }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    // Layers outside 0..31 are refused with an error in the log.
    void setLayer(int layer);

    // Its own flag, and whether it and every parent are active.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    // Adds a component; on an active object its awake() and onEnable() run before this returns.
    template <class T, class... Args> T* addComponent(Args&&... args);
    // By registered type name, for code that must not include the type's header; null (and an
    // error in the log) for an unknown name.
    Component* addComponent(std::string_view typeName);

    template <class T> T* getComponent() const;
    template <class T> std::vector<T*> getComponents() const;
    // This object first, then its descendants depth first; inactive ones only when asked.
    template <class T> T* getComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    // This object first, then its parents.
    template <class T> T* getComponentInParent() const;
    // Its components in the order they were added (those being destroyed too), as a copy: a hook
    // run over them may add or remove components.
    std::vector<Component*> components() const;

    // Delivers a named message to every handler of that name on this object's components.
    // Returns false, with a warning in the log, when none takes it.
    bool sendMessage(std::string_view name, const std::string& argument = {});
    // The same to this object and all its descendants; no warning when none takes it.
    bool broadcastMessage(std::string_view name, const std::string& argument = {});

    // Removes the object and its descendants at the end of the frame.
    void destroy();
    bool isDestroyed() const { return destroyed_; }
    // For Ref<SceneObject>: ends when destruction is asked for.
    const LifeToken& lifeToken() const { return life_; }

    // Look-ups and templates in the current engine, for game code that has no object at hand.
    // With no engine running they are a bug (see Engine::running): null or empty in release.
    static SceneObject* find(std::string_view name);
    static SceneObject* findWithTag(std::string_view tag);
    static std::vector<SceneObject*> findAllWithTag(std::string_view tag);
    static SceneObject* instantiate(const TemplateRef& objectTemplate, Transform* parent = nullptr);
    static SceneObject* instantiate(const TemplateRef& objectTemplate, const glm::vec3& position,
                                    const glm::quat& rotation, Transform* parent = nullptr);

    // Keeps the object (its root, for a child) through scene loads.
    void markPersistent();
    bool isPersistent() const { return persistent_; }

private:
    friend class Engine;
    friend class SceneBuilder;
    friend class Component;
    friend class Transform;

    SceneObject(Engine& engine, std::uint64_t id, std::string name);

    Component* attachComponent(std::unique_ptr<Component> component, const std::type_info& type,
                               FrameHookSet frameHooks);
    // Deletes a component that the engine has taken out of its lists.
    void removeComponent(Component& component);
    // The transform moved below another parent: active-in-hierarchy may change.
    void parentChanged();
    void collectInChildren(std::vector<Component*>& out, bool includeInactive, bool firstOnly,
                           bool (*match)(Component*)) const;

    Engine* engine_;
    LifeToken life_;
    std::uint64_t id_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    bool persistent_ = false;
    // Position in the engine's object list.
    std::size_t slot_ = 0;
    Transform transform_;
    // Declared last, so the components go first when the object is deleted, while its transform
    // and name are still there for their destructors.
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T, class... Args> T* SceneObject::addComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "addComponent needs a Component type");
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    attachComponent(std::move(owned), typeid(T), overriddenFrameHooks<T>());
    return raw;
}

template <class T> T* SceneObject::getComponent() const {
    for (const auto& c : components_) {
        if (auto* t = componentCast<T>(c.get()); t && !c->isDestroyed()) return t;
    }
    return nullptr;
}

template <class T> std::vector<T*> SceneObject::getComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
        if (auto* t = componentCast<T>(c.get()); t && !c->isDestroyed()) out.push_back(t);
    }
    return out;
}

template <class T> T* SceneObject::getComponentInChildren(bool includeInactive) const {
    std::vector<Component*> found;
    collectInChildren(found, includeInactive, true, [](Component* c) { return componentCast<T>(c) != nullptr; });
    return found.empty() ? nullptr : componentCast<T>(found.front());
}

template <class T> std::vector<T*> SceneObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<Component*> found;
    collectInChildren(found, includeInactive, false, [](Component* c) { return componentCast<T>(c) != nullptr; });
    std::vector<T*> out;
    out.reserve(found.size());
    for (Component* c : found) out.push_back(componentCast<T>(c));
    return out;
}

template <class T> T* SceneObject::getComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent()) {
        if (T* c = t->sceneObject().getComponent<T>()) return c;
    }
    return nullptr;
}

template <class T> T* Component::getComponent() const { return object_->getComponent<T>(); }
template <class T> std::vector<T*> Component::getComponents() const { return object_->getComponents<T>(); }
template <class T> T* Component::getComponentInChildren(bool includeInactive) const {
    return object_->getComponentInChildren<T>(includeInactive);
}
template <class T> std::vector<T*> Component::getComponentsInChildren(bool includeInactive) const {
    return object_->getComponentsInChildren<T>(includeInactive);
}
template <class T> T* Component::getComponentInParent() const { return object_->getComponentInParent<T>(); }

}  // namespace engine
