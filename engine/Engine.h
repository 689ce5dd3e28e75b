#pragma once

#include "engine/DataFolder.h"
#include "engine/PhysicsEvents.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/RoutineScheduler.h"
#include "engine/SceneObject.h"
#include "engine/TemplateRef.h"
#include "engine/Time.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioBackend;
class ComponentRegistry;
class DataLoader;
class InputBackend;
class PhysicsBackend;
class RenderBackend;
class SceneData;

// Settings of an engine, with their defaults.
struct EngineDef {
    // Scenes, templates and assets are read from here; nothing outside it.
    std::filesystem::path dataFolder;
    std::uint64_t seed = 0;
    // Null: the process-wide registry.
    ComponentRegistry* registry = nullptr;
    // Folders of content made at build time, laid out like the data folder and searched after it.
    std::vector<std::filesystem::path> contentFolders = {};
};

// The scene engine: owns the scene objects, runs the frame and loads scenes and templates.
//
// runFrame(seconds) runs one frame in this order:
//   1. input poll;
//   2. a pending scene load finishes (old non-persistent objects destroyed, new ones created,
//      then onSceneLoaded() for every active component);
//   3. start() of components that have not had it;
//   4. physics steps: game time advances by frame time × time scale and as many fixed steps as
//      fit run now (none at time scale 0); each step runs fixedUpdate() then the backend step;
//   5. update(), then routines waiting on the next frame or on time;
//   6. lateUpdate(), rendering, audio, then end-of-frame routines;
//   7. objects and components destroyed during the frame are removed.
//
// The most recently made engine still alive is current(): the game's static look-ups use it.
// There is no stand-in engine: reaching for the current one when none runs is a bug, and a
// stand-in would run the caller against a second, empty world.
class Engine {
public:
    explicit Engine(EngineDef def = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // With no engine running, the program stops with the error in the log: there is none to give.
    static Engine& current();
    // Null when no engine runs.
    static Engine* currentOrNull();
    // For callers that can go on without one (the static look-ups of SceneObject): with no
    // engine running, development builds stop with an error naming the caller; release builds
    // log it and return null.
    static Engine* running(std::string_view caller);

    void runFrame(double seconds);
    // Runs count frames of the same length (headless runs, tests).
    void runFrames(int count, double seconds);

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Random& random() { return random_; }
    Resources& resources() { return resources_; }
    const DataFolder& dataFolder() const { return dataFolder_; }
    ComponentRegistry& registry() const { return *registry_; }
    RoutineScheduler& routines() { return routines_; }

    void setInputBackend(InputBackend* backend) { input_ = backend; }
    void setPhysicsBackend(PhysicsBackend* backend) { physics_ = backend; }
    void setRenderBackend(RenderBackend* backend) { render_ = backend; }
    void setAudioBackend(AudioBackend* backend) { audio_ = backend; }
    PhysicsBackend* physicsBackend() const { return physics_; }

    // Objects.
    SceneObject& createObject(std::string name = "SceneObject", Transform* parent = nullptr);
    // Active objects only, first in creation order; objects being destroyed are not found.
    SceneObject* find(std::string_view name) const;
    SceneObject* findWithTag(std::string_view tag) const;
    std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
    template <class T> T* findObjectOfType() const;
    template <class T> std::vector<T*> findObjectsOfType() const;
    // Every live object, in creation order.
    std::vector<SceneObject*> objects() const;
    std::vector<SceneObject*> rootObjects() const;
    std::size_t objectCount() const;
    // Changes whenever a component joins the engine or leaves it for good, so a list of
    // components kept outside it knows when to be gathered again. No two engines ever share a
    // value.
    std::uint64_t componentsVersion() const { return componentsVersion_; }
    // Every component in creation order, enabled or not, on active objects or not; null where
    // one left this frame.
    const std::vector<Component*>& allComponents() const { return components_; }

    // Deferred to the end of the frame (step 7).
    void destroy(SceneObject& object);
    void destroy(Component& component);

    // Templates: by name, from data/templates/<name>.json, kept once read. Empty (with an
    // error in the log) when the file is missing or bad.
    TemplateRef loadTemplate(std::string_view name);
    // The template's objects under parent, the root placed at the given world position and
    // rotation (the template's own when not given). Null for an empty template reference.
    SceneObject* instantiate(const TemplateRef& objectTemplate, Transform* parent = nullptr);
    SceneObject* instantiate(const TemplateRef& objectTemplate, const glm::vec3& position, const glm::quat& rotation,
                             Transform* parent = nullptr);

    // Scenes: by name, from data/scenes/<name>.json. The file is read and checked now (false,
    // with the error in the log, when it is missing or bad: the current scene stays); the
    // switch happens at the start of the next frame.
    bool loadScene(std::string_view name);
    bool isLoadingScene() const { return pendingScene_ != nullptr; }
    const std::string& sceneName() const { return sceneName_; }
    // Forgets assets no one holds; returns how many.
    std::size_t unloadUnusedAssets();

    // Application events for every active, enabled component.
    void applicationPause(bool paused);
    void applicationFocus(bool focused);
    // Asks the program to end after this frame; quitting components hear onApplicationQuit.
    void quit();
    bool quitRequested() const { return quitRequested_; }

    // Entry points for the physics backend, during a step.
    void deliverTriggerEnter(SceneObject& a, SceneObject& b, Component* colliderA = nullptr, Component* colliderB = nullptr);
    void deliverTriggerExit(SceneObject& a, SceneObject& b, Component* colliderA = nullptr, Component* colliderB = nullptr);
    void deliverCollisionEnter(SceneObject& a, SceneObject& b, const Collision& seenByA, Component* colliderA = nullptr);

    // Destroys every object now (persistent ones too), as at shutdown.
    void clear();

private:
    friend class SceneObject;
    friend class Component;
    friend class SceneBuilder;

    std::uint64_t nextObjectId() { return ++lastObjectId_; }
    void registerComponent(Component& component);
    void activate(Component& component);
    void deactivate(Component& component);
    void propagateActive(SceneObject& object, bool parentActive);
    void deliverTrigger(SceneObject& to, const TriggerEvent& event, bool enter);
    void runHook(FrameHook hook);
    void runStarts();
    void runFixedSteps();
    void removeDestroyed();
    void destroyNow(SceneObject& object);
    void destroyComponentNow(Component& component);
    void finishSceneLoad();
    void compact();

    Time time_;
    Random random_;
    DataFolder dataFolder_;
    Resources resources_;
    ComponentRegistry* registry_;
    RoutineScheduler routines_;
    std::unique_ptr<DataLoader> loader_;
    // While above 0 (a scene or template being built), creation hooks wait.
    int activationHold_ = 0;

    InputBackend* input_ = nullptr;
    PhysicsBackend* physics_ = nullptr;
    RenderBackend* render_ = nullptr;
    AudioBackend* audio_ = nullptr;

    std::vector<std::unique_ptr<SceneObject>> objects_;
    // Every component in creation order; null entries are dropped when the frame ends.
    std::vector<Component*> components_;
    // Per frame hook, the components whose type overrides it, in creation order.
    std::vector<Component*> hookLists_[FRAME_HOOK_KINDS];
    std::vector<Component*> startQueue_;
    std::vector<SceneObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    std::uint64_t lastObjectId_ = 0;
    std::uint64_t componentsVersion_ = 0;
    bool needsCompaction_ = false;

    std::shared_ptr<const SceneData> pendingScene_;
    std::string pendingSceneName_;
    std::string sceneName_;
    bool quitRequested_ = false;
};

template <class T> T* Engine::findObjectOfType() const {
    for (Component* c : components_) {
        if (!c || c->isDestroyed() || !c->sceneObject().activeInHierarchy()) continue;
        if (T* t = componentCast<T>(c)) return t;
    }
    return nullptr;
}

template <class T> std::vector<T*> Engine::findObjectsOfType() const {
    std::vector<T*> out;
    for (Component* c : components_) {
        if (!c || c->isDestroyed() || !c->sceneObject().activeInHierarchy()) continue;
        if (T* t = componentCast<T>(c)) out.push_back(t);
    }
    return out;
}

}  // namespace engine
