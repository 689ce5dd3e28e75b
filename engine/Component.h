#pragma once

#include "engine/FrameHook.h"
#include "engine/PhysicsEvents.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class Engine;
class SceneObject;
class Transform;

// A piece of behaviour on a scene object. Derive from it and override the hooks you need; the
// engine calls them in the frame order (see Engine). Fields that scene files set are registered
// with ComponentRegistry. Components are made by SceneObject::addComponent or from data, never
// on their own; the constructor runs before the component knows its object, so look things up
// in awake() or start().
//
// The hooks' default bodies are empty. Which of update, fixedUpdate and lateUpdate a type
// overrides is read from the type when the component is added (overriddenFrameHooks), and the
// engine calls only those, every frame; an override may call the base version. Declare hook
// overrides protected or public: a private one does not compile.
class Component {
public:
    Component();
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    SceneObject& sceneObject() const { return *object_; }
    Transform& transform() const;
    Engine& engine() const;
    // The name the type was registered under; empty for unregistered types.
    const std::string& typeName() const { return typeName_; }

    bool enabled() const { return enabled_; }
    // Enabling and disabling call onEnable/onDisable while the object is active.
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    // True once destruction of the component or its object was asked for.
    bool isDestroyed() const { return destroyed_; }
    // Removes the component at the end of the frame.
    void destroy();
    // For Ref<T>: ends when destruction is asked for.
    const LifeToken& lifeToken() const { return life_; }

    // Look-ups on the own object (and below or above it).
    template <class T> T* getComponent() const;
    template <class T> std::vector<T*> getComponents() const;
    template <class T> T* getComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* getComponentInParent() const;

    // Routines owned by this component. A routine starts at once and runs to its first wait.
    RoutineHandle startRoutine(Routine routine);
    // Stops one routine of this component (nothing when it is not one of them).
    void stopRoutine(const RoutineHandle& routine);
    void stopAllRoutines();

    // Named messages with one string argument (native answers and calls by name arrive this
    // way). A later handler of the same name replaces the earlier one.
    using MessageHandler = std::function<void(const std::string&)>;
    void onMessage(std::string name, MessageHandler handler);
    template <class T> void onMessage(std::string name, void (T::*method)(const std::string&));
    template <class T> void onMessage(std::string name, void (T::*method)());
    // True when a handler took it.
    bool receiveMessage(std::string_view name, const std::string& argument);

protected:
    // Creation: once, when the object is first active after the component was added (at once
    // for an active object; after all objects of a scene or template exist and their fields are
    // set, in scene order).
    virtual void awake();
    virtual void onEnable();
    virtual void onDisable();
    // First frame: once, before the first physics step and frame hook of the component.
    virtual void start();
    // Every frame.
    virtual void update();
    // Every physics step, before the world step.
    virtual void fixedUpdate();
    // Every frame after all frame hooks and routines, before rendering.
    virtual void lateUpdate();
    virtual void onTriggerEnter(const TriggerEvent& event);
    virtual void onTriggerExit(const TriggerEvent& event);
    virtual void onCollisionEnter(const Collision& collision);
    // After a scene load has made all its objects and run their creation hooks, before the first
    // frame; every active, enabled component hears it, persistent ones too.
    virtual void onSceneLoaded();
    virtual void onApplicationPause(bool paused);
    virtual void onApplicationFocus(bool focused);
    virtual void onApplicationQuit();
    // When the component or its object is removed (only for components that had awake()).
    virtual void onDestroy();

private:
    friend class Engine;
    friend class SceneBuilder;
    friend class SceneObject;
    friend class ComponentRegistry;
    friend class ComponentType;

    SceneObject* object_ = nullptr;
    LifeToken life_;
    std::string typeName_;
    std::vector<std::pair<std::string, MessageHandler>> messageHandlers_;
    // The frame hooks the component's type overrides, set when it is added to an object.
    FrameHookSet frameHooks_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyed_ = false;
    // onEnable ran and onDisable has not yet.
    bool live_ = false;
    // Position in the engine's component list and in its call list of each frame hook.
    std::size_t slot_ = 0;
    std::size_t hookSlot_[FRAME_HOOK_KINDS] = {};
};

namespace detail {
// Derives from T only to name its hooks with a derived class's rights, so an override declared
// protected in T is seen. &FrameHookProbe::update has the type of a pointer to a member of the
// class that declares the version T runs: Component's own when no class in between overrides it.
// (Comparing the pointers' values instead would say nothing: for virtual functions they compare
// as unspecified.)
template <class T> struct FrameHookProbe : T {
    static constexpr FrameHookSet overridden() {
        FrameHookSet set = 0;
        if constexpr (!std::is_same_v<decltype(&FrameHookProbe::update), void (Component::*)()>)
            set |= frameHookBit(FrameHook::Update);
        if constexpr (!std::is_same_v<decltype(&FrameHookProbe::fixedUpdate), void (Component::*)()>)
            set |= frameHookBit(FrameHook::FixedUpdate);
        if constexpr (!std::is_same_v<decltype(&FrameHookProbe::lateUpdate), void (Component::*)()>)
            set |= frameHookBit(FrameHook::LateUpdate);
        return set;
    }
};
}  // namespace detail

// The frame hooks component type T overrides itself or inherits an override of.
template <class T> constexpr FrameHookSet overriddenFrameHooks() {
    static_assert(std::is_base_of_v<Component, T>, "frame hooks belong to Component types");
    static_assert(!std::is_final_v<T>, "a component type must not be final: its hooks are read through a derived probe");
    return detail::FrameHookProbe<T>::overridden();
}

template <class T>
void Component::onMessage(std::string name, void (T::*method)(const std::string&)) {
    T* self = static_cast<T*>(this);
    onMessage(std::move(name), [self, method](const std::string& argument) { (self->*method)(argument); });
}

template <class T>
void Component::onMessage(std::string name, void (T::*method)()) {
    T* self = static_cast<T*>(this);
    onMessage(std::move(name), [self, method](const std::string&) { (self->*method)(); });
}

}  // namespace engine

// Components and objects come together: the look-up templates above are defined there.
#include "engine/SceneObject.h"
