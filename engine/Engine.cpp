/*
 * Runs the game frame by frame and owns the objects in it. The order of a frame is fixed by
 * runFrame(): time, input, a pending scene, first starts, fixed steps, the update hooks around the
 * timed routines, rendering, sound, then removal. Destroying marks objects and components at once,
 * but they are freed in removeDestroyed(), outside the walks over the hook lists. A removed entry
 * is first set to null in its list and compact() closes the gaps later, so indices stay right
 * until then.
 */
#include "engine/Engine.h"

#include "engine/AudioBackend.h"
#include "engine/ComponentRegistry.h"
#include "engine/DataLoader.h"
#include "engine/InputBackend.h"
#include "engine/Log.h"
#include "engine/PhysicsBackend.h"
#include "engine/RenderBackend.h"
#include "engine/SceneBuilder.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {

// Shared by every engine, so a list kept for one engine never takes another's (made at the same
// address, say) for the same state.
std::uint64_t nextComponentsVersion() {
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}
// Live engines, newest last.
std::vector<Engine*>& liveEngines() {
    static std::vector<Engine*> engines;
    return engines;
}
// Absorbs rounding in summed times. With a step of 0.1 and a time of 0.3, the third step reaches
// 0.30000000000000004 and would otherwise wait for the next frame.
constexpr double STEP_EPSILON = 1e-9;

std::string noEngineMessage(std::string_view caller) {
    return std::string(caller) + " was called with no engine running";
}

[[noreturn]] void stopWithoutEngine(std::string_view caller) {
    const std::string message = noEngineMessage(caller);
    Log::error(message);
    // The console sink may be quiet; why the program stopped must show all the same.
    std::fprintf(stderr, "%s\n", message.c_str());
    std::abort();
}
}  // namespace

// The loader keeps references to the folder and the registry, so both must outlive it, and the
// overlays added below reach it as well. A null registry in def means the global one.
Engine::Engine(EngineDef def)
    : random_(def.seed),
      dataFolder_(def.dataFolder),
      registry_(def.registry ? def.registry : &ComponentRegistry::global()),
      routines_(time_),
      loader_(std::make_unique<DataLoader>(dataFolder_, *registry_)) {
    for (const auto& folder : def.contentFolders) dataFolder_.addOverlay(folder);
    componentsVersion_ = nextComponentsVersion();
    liveEngines().push_back(this);
}

// Objects are cleared while the engine is still in the list that current() reads, because removal
// hooks run then. Engines may end in any order, so the entry is searched for rather than popped.
Engine::~Engine() {
    clear();
    auto& engines = liveEngines();
    engines.erase(std::remove(engines.begin(), engines.end(), this), engines.end());
}

Engine& Engine::current() {
    if (liveEngines().empty()) stopWithoutEngine("Engine::current()");
    return *liveEngines().back();
}

Engine* Engine::currentOrNull() { return liveEngines().empty() ? nullptr : liveEngines().back(); }

// Callers must handle null: with NDEBUG defined a missing engine is logged and null returned,
// while other builds stop the program here.
Engine* Engine::running(std::string_view caller) {
    if (Engine* engine = currentOrNull()) return engine;
#ifdef NDEBUG
    Log::error(noEngineMessage(caller));
    return nullptr;
#else
    stopWithoutEngine(caller);
#endif
}

void Engine::runFrame(double seconds) {
    time_.beginFrame(seconds);
    if (input_) input_->poll();
    // The scene switch waits for this point, so that the old objects are not freed while a hook
    // list is being walked. Starts follow before the fixed steps, because runHook() skips
    // components that have not started.
    if (pendingScene_) finishSceneLoad();
    runStarts();
    runFixedSteps();

    runHook(FrameHook::Update);
    routines_.resumeTimed();
    runHook(FrameHook::LateUpdate);
    if (render_) render_->render(*this);
    if (audio_) audio_->update(*this);
    routines_.resumeEndOfFrame();

    removeDestroyed();
}

void Engine::runHook(FrameHook hook) {
    std::vector<Component*>& hooks = hookLists_[frameHookIndex(hook)];
    // Components added meanwhile wait for their first frame, so the count is taken now.
    for (std::size_t i = 0, n = hooks.size(); i < n; ++i) {
        Component* c = hooks[i];
        // Checked for each entry at its turn, since an earlier hook in this pass may have disabled
        // or destroyed it. Null marks a component already removed.
        if (!c || !c->started_ || !c->live_ || c->destroyed_) continue;
        switch (hook) {
        case FrameHook::Update: c->update(); break;
        case FrameHook::FixedUpdate: c->fixedUpdate(); break;
        case FrameHook::LateUpdate: c->lateUpdate(); break;
        }
    }
}

void Engine::runFrames(int count, double seconds) {
    for (int i = 0; i < count; ++i) runFrame(seconds);
}

// Components that are not live at their turn go to the waiting list and keep startQueued_, so
// activate() does not queue them twice. The size is read on each turn, so components queued by a
// start() are handled in the same pass.
void Engine::runStarts() {
    std::vector<Component*> waiting;
    for (std::size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i];
        if (c->destroyed_) {
            c->startQueued_ = false;
            continue;
        }
        if (!c->live_) {
            waiting.push_back(c);
            continue;
        }
        // Both flags change before start(), so switching the component off and on inside it does
        // not queue it again.
        c->startQueued_ = false;
        c->started_ = true;
        c->start();
    }
    startQueue_ = std::move(waiting);
}

// Catches fixed time up with frame time. From 0 with a step of 0.02, a time of 0.05 runs two
// steps, to 0.04, and the remaining 0.01 counts towards the next frame. A time scale of zero or
// less runs none.
void Engine::runFixedSteps() {
    time_.time_ += time_.deltaTime_;
    if (time_.timeScale_ <= 0.0) return;
    const double step = time_.fixedDeltaTime_;
    while (time_.fixedTime_ + step <= time_.time_ + STEP_EPSILON) {
        time_.fixedTime_ += step;
        time_.inFixedStep_ = true;
        runHook(FrameHook::FixedUpdate);
        if (physics_) physics_->step(static_cast<float>(step));
        time_.inFixedStep_ = false;
    }
}

SceneObject& Engine::createObject(std::string name, Transform* parent) {
    auto object = std::unique_ptr<SceneObject>(new SceneObject(*this, nextObjectId(), std::move(name)));
    SceneObject& o = *object;
    o.slot_ = objects_.size();
    objects_.push_back(std::move(object));
    if (parent) o.transform_.setParent(parent, false);
    return o;
}

// The component joins the lists of the hooks it has, and its place in each is noted so that
// removal can blank it without a search. The new version tells holders of a kept list that it is
// out of date.
void Engine::registerComponent(Component& component) {
    component.slot_ = components_.size();
    components_.push_back(&component);
    componentsVersion_ = nextComponentsVersion();
    for (FrameHook hook : FRAME_HOOKS) {
        if (!hasFrameHook(component.frameHooks_, hook)) continue;
        auto& hooks = hookLists_[frameHookIndex(hook)];
        component.hookSlot_[frameHookIndex(hook)] = hooks.size();
        hooks.push_back(&component);
    }
}

// Calls awake() once, then onEnable() when the component turns live, then queues the first start.
// A call made while activationHold_ is above zero does nothing and is not remembered here, so
// activation has to be asked for again afterwards.
void Engine::activate(Component& c) {
    if (activationHold_ > 0 || c.destroyed_) return;
    if (!c.awoken_) {
        c.awoken_ = true;
        c.awake();
    }
    // The flags are read after awake() because it may have changed them. Setting live_ before
    // onEnable() keeps a nested call from enabling twice.
    if (c.enabled_ && !c.live_ && !c.destroyed_ && c.object_->activeInHierarchy_) {
        c.live_ = true;
        c.onEnable();
        if (!c.started_ && !c.startQueued_) {
            c.startQueued_ = true;
            startQueue_.push_back(&c);
        }
    }
}

// A start still queued is left in place; runStarts() keeps it until the component is live again.
void Engine::deactivate(Component& c) {
    if (!c.live_) return;
    c.live_ = false;
    c.onDisable();
}

// Stops where the state does not change: under an object switched off by itself, turning the
// parent on leaves false == false, and the subtree stays as it was. Components and children are
// copied because hooks may alter the lists.
void Engine::propagateActive(SceneObject& object, bool parentActive) {
    bool active = parentActive && object.activeSelf_;
    if (active == object.activeInHierarchy_) return;
    object.activeInHierarchy_ = active;
    std::vector<Component*> components = object.components();
    for (Component* c : components) {
        if (active) {
            activate(*c);
        } else {
            deactivate(*c);
        }
        // A hook may have switched the object again; its own call has taken care of the rest.
        if (object.activeInHierarchy_ != active) return;
    }
    std::vector<Transform*> children = object.transform_.children();
    for (Transform* child : children) propagateActive(child->sceneObject(), object.activeInHierarchy_);
}

// Objects keep their creation order, even through compact(), so the oldest active match wins.
// Slots emptied by destroyNow() are null until then.
SceneObject* Engine::find(std::string_view name) const {
    for (const auto& o : objects_) {
        if (o && !o->destroyed_ && o->activeInHierarchy_ && o->name_ == name) return o.get();
    }
    return nullptr;
}

SceneObject* Engine::findWithTag(std::string_view tag) const {
    for (const auto& o : objects_) {
        if (o && !o->destroyed_ && o->activeInHierarchy_ && o->tag_ == tag) return o.get();
    }
    return nullptr;
}

std::vector<SceneObject*> Engine::findAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    for (const auto& o : objects_) {
        if (o && !o->destroyed_ && o->activeInHierarchy_ && o->tag_ == tag) out.push_back(o.get());
    }
    return out;
}

std::vector<SceneObject*> Engine::objects() const {
    std::vector<SceneObject*> out;
    for (const auto& o : objects_) {
        if (o && !o->destroyed_) out.push_back(o.get());
    }
    return out;
}

std::vector<SceneObject*> Engine::rootObjects() const {
    std::vector<SceneObject*> out;
    for (const auto& o : objects_) {
        if (o && !o->destroyed_ && !o->transform_.parent()) out.push_back(o.get());
    }
    return out;
}

std::size_t Engine::objectCount() const { return objects().size(); }

// Marks the whole subtree and stops its components' routines now, but queues just the top object,
// since destroyNow() takes the subtree with it. The onDisable() and onDestroy() hooks follow at
// removal.
void Engine::destroy(SceneObject& object) {
    if (object.destroyed_) return;
    std::vector<SceneObject*> stack{&object};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        if (o->destroyed_) {
            // Queued before this ancestor: it goes with the ancestor now.
            destroyQueue_.erase(std::remove(destroyQueue_.begin(), destroyQueue_.end(), o), destroyQueue_.end());
        }
        o->destroyed_ = true;
        o->life_.end();
        for (const auto& c : o->components_) {
            if (!c->destroyed_) {
                c->destroyed_ = true;
                c->life_.end();
                routines_.stopAll(c.get());
            }
        }
        for (Transform* child : o->transform_.children()) stack.push_back(&child->sceneObject());
    }
    destroyQueue_.push_back(&object);
}

void Engine::destroy(Component& component) {
    if (component.destroyed_) return;
    component.destroyed_ = true;
    component.life_.end();
    routines_.stopAll(&component);
    componentDestroyQueue_.push_back(&component);
}

void Engine::destroyComponentNow(Component& c) {
    c.destroyed_ = true;
    routines_.stopAll(&c);
    if (c.live_) {
        c.live_ = false;
        c.onDisable();
    }
    if (c.awoken_) c.onDestroy();
    if (c.startQueued_) {
        startQueue_.erase(std::remove(startQueue_.begin(), startQueue_.end(), &c), startQueue_.end());
        c.startQueued_ = false;
    }
    // Blanked rather than erased, so the slots of other components stay right and a walk over the
    // list is not shifted.
    components_[c.slot_] = nullptr;
    componentsVersion_ = nextComponentsVersion();
    for (FrameHook hook : FRAME_HOOKS) {
        auto& hooks = hookLists_[frameHookIndex(hook)];
        const std::size_t slot = c.hookSlot_[frameHookIndex(hook)];
        // A place in hookSlot_ is noted just for hooks the component has, so the comparison keeps
        // it from blanking another's entry.
        if (slot < hooks.size() && hooks[slot] == &c) hooks[slot] = nullptr;
    }
    needsCompaction_ = true;
}

void Engine::destroyNow(SceneObject& object) {
    // The subtree, parents before children.
    std::vector<SceneObject*> subtree;
    std::vector<SceneObject*> stack{&object};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        o->destroyed_ = true;
        subtree.push_back(o);
        const auto& children = o->transform_.children();
        // Pushed in reverse so that they are popped in order: children A and B give A, A's
        // subtree, then B.
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(&(*it)->sceneObject());
    }
    for (SceneObject* o : subtree) {
        // By index: a removal hook may add a component to the object, which goes with it.
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (components_[c->slot_] == c) destroyComponentNow(*c);
        }
    }
    object.transform_.detachFromParent();
    // Freed after the hooks of the whole subtree have run, so a hook can still reach the other
    // objects in it.
    for (SceneObject* o : subtree) {
        std::size_t slot = o->slot_;
        objects_[slot].reset();
    }
    needsCompaction_ = true;
}

// Removal hooks may destroy more, so the queues are swapped into local lists and the loop runs
// until both stay empty.
void Engine::removeDestroyed() {
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        // Single components first: a queued component may belong to a queued object, and it
        // must go while its object still exists.
        std::vector<Component*> components;
        components.swap(componentDestroyQueue_);
        for (Component* c : components) {
            destroyComponentNow(*c);
            c->object_->removeComponent(*c);
        }
        std::vector<SceneObject*> objects;
        objects.swap(destroyQueue_);
        for (SceneObject* o : objects) {
            destroyNow(*o);
        }
    }
    compact();
}

// Moves entries down in order and rewrites their slots: [A, null, B] becomes [A, B] and B's slot
// goes from 2 to 1. It must not run while one of these lists is being walked by index.
void Engine::compact() {
    if (!needsCompaction_) return;
    needsCompaction_ = false;
    std::size_t w = 0;
    for (std::size_t r = 0; r < objects_.size(); ++r) {
        if (!objects_[r]) continue;
        if (w != r) objects_[w] = std::move(objects_[r]);
        objects_[w]->slot_ = w;
        ++w;
    }
    objects_.resize(w);
    w = 0;
    for (std::size_t r = 0; r < components_.size(); ++r) {
        Component* c = components_[r];
        if (!c) continue;
        components_[w] = c;
        c->slot_ = w;
        ++w;
    }
    components_.resize(w);
    for (FrameHook hook : FRAME_HOOKS) {
        auto& hooks = hookLists_[frameHookIndex(hook)];
        w = 0;
        for (std::size_t r = 0; r < hooks.size(); ++r) {
            Component* c = hooks[r];
            if (!c) continue;
            hooks[w] = c;
            c->hookSlot_[frameHookIndex(hook)] = w;
            ++w;
        }
        hooks.resize(w);
    }
}

TemplateRef Engine::loadTemplate(std::string_view name) {
    DataError error;
    bool missing = false;
    auto t = loader_->loadTemplate(name, error, missing);
    if (!t) {
        Log::error(error.message());
        return {};
    }
    return TemplateRef(std::string(name), t);
}

SceneObject* Engine::instantiate(const TemplateRef& objectTemplate, Transform* parent) {
    const ObjectTemplate* t = objectTemplate.get();
    if (!t) {
        Log::error("Cannot instantiate an empty template" +
                   (objectTemplate.name().empty() ? std::string() : " ('" + objectTemplate.name() + "')"));
        return nullptr;
    }
    SceneBuilder builder(*this, *loader_);
    SceneObject* root = builder.build(t->root, *t->file, parent);
    builder.finish();
    return root;
}

SceneObject* Engine::instantiate(const TemplateRef& objectTemplate, const glm::vec3& position,
                                 const glm::quat& rotation, Transform* parent) {
    const ObjectTemplate* t = objectTemplate.get();
    if (!t) return instantiate(objectTemplate, parent);
    SceneBuilder builder(*this, *loader_);
    SceneObject* root = builder.build(t->root, *t->file, parent);
    // Placed before finish(), so that whatever finish() runs sees the root at its final position.
    root->transform().setPositionAndRotation(position, rotation);
    builder.finish();
    return root;
}

// Reads and checks the scene at once but leaves the switch to the next runFrame(). On failure the
// running scene and an earlier pending one stay; a second success replaces the pending one.
bool Engine::loadScene(std::string_view name) {
    DataError error;
    auto scene = loader_->loadScene(name, error);
    if (!scene) {
        Log::error("Scene '" + std::string(name) + "' cannot be loaded: " + error.message());
        return false;
    }
    pendingScene_ = scene;
    return true;
}

void Engine::finishSceneLoad() {
    // Taken out first, so a loadScene() call from a hook below sets a new pending scene for the
    // next frame.
    std::shared_ptr<const SceneData> scene = std::move(pendingScene_);
    pendingScene_.reset();
    for (SceneObject* root : rootObjects()) {
        if (!root->persistent_) {
            destroy(*root);
        }
    }
    // Old objects go before the new ones are built and before sceneName_ changes, so their removal
    // hooks still see the old name.
    removeDestroyed();
    sceneName_ = scene->name;
    SceneBuilder builder(*this, *loader_);
    builder.buildAll(scene->objects, *scene->file);
    builder.finish();
    // Walks a copy because the hooks may add components, which could reallocate the original list.
    std::vector<Component*> snapshot = components_;
    for (Component* c : snapshot) {
        if (c && c->live_ && !c->destroyed_) c->onSceneLoaded();
    }
}

std::size_t Engine::unloadUnusedAssets() { return resources_.unloadUnused() + loader_->unloadUnused(); }

void Engine::applicationPause(bool paused) {
    std::vector<Component*> snapshot = components_;
    for (Component* c : snapshot) {
        if (c && c->live_ && !c->destroyed_) c->onApplicationPause(paused);
    }
}

void Engine::applicationFocus(bool focused) {
    std::vector<Component*> snapshot = components_;
    for (Component* c : snapshot) {
        if (c && c->live_ && !c->destroyed_) c->onApplicationFocus(focused);
    }
}

void Engine::quit() {
    if (quitRequested_) return;
    // Set before the hooks, so a quit() call from one of them returns at once.
    quitRequested_ = true;
    std::vector<Component*> snapshot = components_;
    for (Component* c : snapshot) {
        if (c && c->live_ && !c->destroyed_) c->onApplicationQuit();
    }
}

void Engine::deliverTrigger(SceneObject& to, const TriggerEvent& event, bool enter) {
    if (to.isDestroyed() || !to.activeInHierarchy()) return;
    std::vector<Component*> components = to.components();
    for (Component* c : components) {
        if (!c->isActiveAndEnabled()) continue;
        if (enter) {
            c->onTriggerEnter(event);
        } else {
            c->onTriggerExit(event);
        }
    }
}

void Engine::deliverTriggerEnter(SceneObject& a, SceneObject& b, Component* colliderA, Component* colliderB) {
    deliverTrigger(a, TriggerEvent{&b, colliderB}, true);
    // The second object is checked after the first one's hooks have run, so if they destroy it or
    // switch it off it is not told.
    deliverTrigger(b, TriggerEvent{&a, colliderA}, true);
}

void Engine::deliverTriggerExit(SceneObject& a, SceneObject& b, Component* colliderA, Component* colliderB) {
    deliverTrigger(a, TriggerEvent{&b, colliderB}, false);
    deliverTrigger(b, TriggerEvent{&a, colliderA}, false);
}

void Engine::deliverCollisionEnter(SceneObject& a, SceneObject& b, const Collision& seenByA, Component* colliderA) {
    // B's view mirrors A's: a normal of (0, 1, 0) becomes (0, -1, 0), the velocity is negated and
    // the other side is a with its collider. Fields not set here are copied from A's view.
    Collision seenByB = seenByA;
    seenByB.other = &a;
    seenByB.normal = -seenByA.normal;
    seenByB.relativeVelocity = -seenByA.relativeVelocity;
    seenByB.otherCollider = colliderA;
    for (auto [to, event] : {std::pair{&a, seenByA}, std::pair{&b, seenByB}}) {
        if (to->isDestroyed() || !to->activeInHierarchy()) continue;
        std::vector<Component*> components = to->components();
        for (Component* c : components) {
            if (c->isActiveAndEnabled()) c->onCollisionEnter(event);
        }
    }
}

// Takes persistent objects too, unlike a scene change.
void Engine::clear() {
    for (SceneObject* root : rootObjects()) destroy(*root);
    removeDestroyed();
    startQueue_.clear();
}

}  // namespace engine
