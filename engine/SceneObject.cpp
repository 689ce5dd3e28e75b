/*
 * Holds an object's components and connects it to the engine, which carries out activation,
 * destruction and look-ups. New components all pass through attachComponent(), which sets them up,
 * registers them and activates them if the object is active. Searches below an object share
 * collectInChildren(), and broadcastMessage() delivers to what it gathers. The static functions
 * forward to the running engine.
 */
#include "engine/SceneObject.h"

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Log.h"

#include <algorithm>

namespace engine {

SceneObject::SceneObject(Engine& engine, std::uint64_t id, std::string name)
    : engine_(&engine), id_(id), name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() = default;

std::vector<Component*> SceneObject::components() const {
    std::vector<Component*> out;
    out.reserve(components_.size());
    for (const auto& c : components_) out.push_back(c.get());
    return out;
}

void SceneObject::setLayer(int layer) {
    // Refused rather than clamped: setLayer(32) on an object in layer 5 leaves it in 5.
    if (layer < 0 || layer >= LAYER_COUNT) {
        Log::error("Layer " + std::to_string(layer) + " of '" + name_ + "' is outside 0..31; it stays " +
                   std::to_string(layer_));
        return;
    }
    layer_ = layer;
}

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    Transform* parent = transform_.parent();
    // Passes on the parent's effective state, with a root treated as having an active parent.
    // Switching a child on below an inactive parent sets its own flag but hands over false.
    engine_->propagateActive(*this, parent ? parent->sceneObject().activeInHierarchy() : true);
}

void SceneObject::parentChanged() {
    Transform* parent = transform_.parent();
    // The object's own flag stays as it was; only the parent's share of the state can differ after
    // a move.
    engine_->propagateActive(*this, parent ? parent->sceneObject().activeInHierarchy() : true);
}

Component* SceneObject::attachComponent(std::unique_ptr<Component> component, const std::type_info& type,
                                        FrameHookSet frameHooks) {
    Component* c = component.get();
    // Object and hooks are set before the engine sees the component, as activation below can run
    // awake(), which may use them.
    c->object_ = this;
    c->frameHooks_ = frameHooks;
    // The type is looked up only for a component without a name; an unregistered type keeps the
    // empty one.
    if (c->typeName_.empty()) {
        if (const ComponentType* registered = engine_->registry().find(std::type_index(type)))
            c->typeName_ = registered->name();
    }
    // Owned by the list before activation, so the component's own awake() already finds it there.
    components_.push_back(std::move(component));
    engine_->registerComponent(*c);
    // An object awaiting destruction still takes the component, but marks it destroyed at once:
    // its hooks aren't started and getComponent() passes over it. The caller gets a non-null
    // pointer all the same.
    if (destroyed_) {
        c->destroyed_ = true;
    } else if (activeInHierarchy_) {
        engine_->activate(*c);
    }
    return c;
}

Component* SceneObject::addComponent(std::string_view typeName) {
    const ComponentType* type = engine_->registry().find(typeName);
    if (!type) {
        Log::error("Unknown component type '" + std::string(typeName) + "' (adding it to '" + name_ + "')");
        return nullptr;
    }
    // The created component's type isn't known here, so typeid(void) is passed in its place.
    return attachComponent(type->create(), typeid(void), type->frameHooks());
}

void SceneObject::removeComponent(Component& component) {
    auto it = std::find_if(components_.begin(), components_.end(),
                           [&](const std::unique_ptr<Component>& c) { return c.get() == &component; });
    // Erasing deletes the component, so the reference is dead afterwards. The others keep their
    // order; a component of another object is ignored.
    if (it != components_.end()) components_.erase(it);
}

void SceneObject::collectInChildren(std::vector<Component*>& out, bool includeInactive, bool firstOnly,
                                    bool (*match)(Component*)) const {
    std::vector<const SceneObject*> stack{this};
    while (!stack.empty()) {
        const SceneObject* o = stack.back();
        stack.pop_back();
        // Skipping an object skips its whole subtree, because its children are never pushed. For
        // inactive ones that loses nothing, as their descendants are inactive in the hierarchy
        // too.
        if (o->destroyed_ || (!includeInactive && !o->activeInHierarchy_)) continue;
        for (const auto& c : o->components_) {
            if (!c->isDestroyed() && match(c.get())) {
                out.push_back(c.get());
                if (firstOnly) return;
            }
        }
        const auto& children = o->transform_.children();
        // Pushed in reverse, as the stack hands back the last one first: for children A and B, B
        // goes in before A, so A and all its descendants are visited before B.
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(&(*it)->sceneObject());
    }
}

bool SceneObject::sendMessage(std::string_view name, const std::string& argument) {
    bool taken = false;
    std::vector<Component*> receivers = components();
    for (Component* c : receivers) {
        // The call stands left of the || so that it runs for every receiver; the other way round,
        // delivery would stop at the first taker.
        if (!c->isDestroyed()) taken = c->receiveMessage(name, argument) || taken;
    }
    if (!taken) Log::warning("Message '" + std::string(name) + "' has no receiver on '" + name_ + "'");
    return taken;
}

bool SceneObject::broadcastMessage(std::string_view name, const std::string& argument) {
    bool taken = false;
    std::vector<Component*> receivers;
    // Inactive objects are included. The receivers are gathered before the first delivery, so
    // components added by a handler don't get this message.
    collectInChildren(receivers, true, false, [](Component*) { return true; });
    for (Component* c : receivers) {
        // An earlier handler may have destroyed this receiver.
        if (!c->isDestroyed()) taken = c->receiveMessage(name, argument) || taken;
    }
    return taken;
}

void SceneObject::destroy() { engine_->destroy(*this); }

SceneObject* SceneObject::find(std::string_view name) {
    Engine* engine = Engine::running("SceneObject::find");
    return engine ? engine->find(name) : nullptr;
}

SceneObject* SceneObject::findWithTag(std::string_view tag) {
    Engine* engine = Engine::running("SceneObject::findWithTag");
    return engine ? engine->findWithTag(tag) : nullptr;
}

std::vector<SceneObject*> SceneObject::findAllWithTag(std::string_view tag) {
    Engine* engine = Engine::running("SceneObject::findAllWithTag");
    return engine ? engine->findAllWithTag(tag) : std::vector<SceneObject*>{};
}

SceneObject* SceneObject::instantiate(const TemplateRef& objectTemplate, Transform* parent) {
    Engine* engine = Engine::running("SceneObject::instantiate");
    return engine ? engine->instantiate(objectTemplate, parent) : nullptr;
}

SceneObject* SceneObject::instantiate(const TemplateRef& objectTemplate, const glm::vec3& position,
                                      const glm::quat& rotation, Transform* parent) {
    Engine* engine = Engine::running("SceneObject::instantiate");
    return engine ? engine->instantiate(objectTemplate, position, rotation, parent) : nullptr;
}

// Only the root gets the flag: isPersistent() on a child doesn't change, and a child later moved
// under another root doesn't take it along.
void SceneObject::markPersistent() { transform_.root().sceneObject().persistent_ = true; }

}  // namespace engine
