/*
 * Checks three rules of the component system: which frame hooks run, who deletes components, and
 * what static look-ups do without an engine. Hook detection is tested at compile time with
 * static_assert and again at run time, by counting calls over ten frames for three ways of adding
 * a component. Ownership is tested with a static count of live instances, read before and after
 * each removal. The last tests need a process in which no engine is alive, and their expected
 * result depends on NDEBUG.
 */
#include "TempDataFolder.h"

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Every frame hook calls the base version first, as an override may.
class CallsBase : public Component {
public:
    // The counts are public so that the test can read them; the hooks that raise them stay
    // protected, as in Component.
    int updates = 0;
    int fixedSteps = 0;
    int lateUpdates = 0;

protected:
    void update() override {
        Component::update();
        ++updates;
    }
    void fixedUpdate() override {
        Component::fixedUpdate();
        ++fixedSteps;
    }
    void lateUpdate() override {
        Component::lateUpdate();
        ++lateUpdates;
    }
};

// Overrides nothing itself: the hooks of its base run.
class InheritsHooks : public CallsBase {};

class NoHooks : public Component {};

class OnlyLate : public Component {
protected:
    void lateUpdate() override {}
};

// The bits are combined with OR, so a type that overrides all three hooks must give exactly this
// set and one that overrides none gives 0.
constexpr FrameHookSet ALL_HOOKS = frameHookBit(FrameHook::Update) | frameHookBit(FrameHook::FixedUpdate) |
                                   frameHookBit(FrameHook::LateUpdate);
static_assert(overriddenFrameHooks<NoHooks>() == 0);
static_assert(overriddenFrameHooks<OnlyLate>() == frameHookBit(FrameHook::LateUpdate));
static_assert(overriddenFrameHooks<CallsBase>() == ALL_HOOKS);
// InheritsHooks declares no hook, so detection that looked at the type's own members alone would
// give 0 here and its hooks would be skipped.
static_assert(overriddenFrameHooks<InheritsHooks>() == ALL_HOOKS);

struct HookCase {
    const char* label;
    // Puts a CallsBase and an InheritsHooks on an object named "a", or asks a scene for them.
    std::function<void(Engine&)> add;
};

// Each way of adding a component is a separate case, because the set of overridden hooks has to be
// known in each of them, also where only a name or a JSON entry gives the type.
const HookCase HOOK_CASES[] = {
    {"added by type",
     [](Engine& engine) {
         SceneObject& o = engine.createObject("a");
         o.addComponent<CallsBase>();
         o.addComponent<InheritsHooks>();
     }},
    {"added by registered name",
     [](Engine& engine) {
         SceneObject& o = engine.createObject("a");
         o.addComponent("CallsBase");
         o.addComponent("InheritsHooks");
     }},
    {"made from a scene file", [](Engine& engine) { ASSERT_TRUE(engine.loadScene("hooks")); }},
};

TEST(FrameHooks, AnOverrideThatCallsTheBaseRunsEveryFrame) {
    TempDataFolder data;
    data.write("scenes/hooks.json",
               R"({"objects": [{"name": "a", "components": [{"type": "CallsBase"}, {"type": "InheritsHooks"}]}]})");
    // Declared before the engines that get its address, so it is destroyed after them.
    ComponentRegistry registry;
    registry.add<CallsBase>("CallsBase");
    registry.add<InheritsHooks>("InheritsHooks");
    for (const HookCase& c : HOOK_CASES) {
        SCOPED_TRACE(c.label);
        Engine engine({data.path(), 0, &registry});
        c.add(engine);
        // Two physics steps a frame.
        const double frame = 2 * engine.time().fixedDeltaTime();
        // Ten frames of two steps each give 10 updates, 10 late updates and 20 fixed steps. A hook
        // called twice or left out shows as a wrong count.
        for (int i = 0; i < 10; ++i) engine.runFrame(frame);
        SceneObject* o = engine.find("a");
        ASSERT_NE(o, nullptr);
        for (CallsBase* hooks : o->getComponents<CallsBase>()) {
            EXPECT_EQ(hooks->updates, 10);
            EXPECT_EQ(hooks->lateUpdates, 10);
            EXPECT_EQ(hooks->fixedSteps, 20);
        }
        // Without this check the loop above would pass on an empty list. Both components count,
        // since an InheritsHooks is also a CallsBase.
        EXPECT_EQ(o->getComponents<CallsBase>().size(), 2u);
    }
}

// Counts the live instances of its type.
class Tracked : public Component {
public:
    static int& alive() {
        static int count = 0;
        return count;
    }
    Tracked() { ++alive(); }
    ~Tracked() override { --alive(); }
};

// Adds another component to its object while the object is being removed.
class AddsWhileRemoved : public Tracked {
protected:
    // The new component arrives while its owner is already going away; it has to be deleted too,
    // or the count in the test below stays one too high.
    void onDestroy() override { sceneObject().addComponent<Tracked>(); }
};

TEST(ComponentOwnership, ComponentsAreDeletedWithTheirObjectAndTheEngine) {
    // The count is static and outlives a test, so it starts from zero here.
    Tracked::alive() = 0;
    {
        Engine engine;
        SceneObject& parent = engine.createObject("parent");
        SceneObject& child = engine.createObject("child", &parent.transform());
        parent.addComponent<Tracked>();
        parent.addComponent<AddsWhileRemoved>();
        child.addComponent<Tracked>();
        SceneObject& kept = engine.createObject("kept");
        Tracked* single = kept.addComponent<Tracked>();
        kept.addComponent<Tracked>();
        kept.markPersistent();
        engine.runFrame(0.02);
        // Two on parent, one on child and two on kept make five. AddsWhileRemoved counts as well,
        // since it derives from Tracked.
        ASSERT_EQ(Tracked::alive(), 5);

        // Removal waits for the end of the frame.
        single->destroy();
        EXPECT_EQ(Tracked::alive(), 5);
        engine.runFrame(0.02);
        EXPECT_EQ(Tracked::alive(), 4);
        EXPECT_EQ(kept.components().size(), 1u);

        // The child's component goes too, and the one added while the parent was removed.
        parent.destroy();
        engine.runFrame(0.02);
        EXPECT_EQ(Tracked::alive(), 1);
        // Destroying the parent removed the child object with it, so only the persistent one is
        // left.
        EXPECT_EQ(engine.objectCount(), 1u);
    }
    // The engine takes the persistent object's component with it.
    EXPECT_EQ(Tracked::alive(), 0);
}

struct NoEngineCall {
    // Also the start of the expected message, so it must match the name the engine reports.
    const char* caller;
    // True when the call found nothing.
    std::function<bool()> call;
};

const NoEngineCall NO_ENGINE_CALLS[] = {
    {"SceneObject::find", [] { return SceneObject::find("a") == nullptr; }},
    {"SceneObject::findWithTag", [] { return SceneObject::findWithTag("t") == nullptr; }},
    {"SceneObject::findAllWithTag", [] { return SceneObject::findAllWithTag("t").empty(); }},
    {"SceneObject::instantiate", [] { return SceneObject::instantiate(TemplateRef()) == nullptr; }},
};

TEST(NoEngineDeathTest, CurrentStopsTheProgramWithTheReason) {
    // The threadsafe style runs the test again in a new process up to the death statement, so
    // threads of the parent process do not matter.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ASSERT_EQ(Engine::currentOrNull(), nullptr);
    // The expected text is a regular expression, hence the escaped brackets.
    EXPECT_DEATH(Engine::current(), "Engine::current\\(\\) was called with no engine running");
}

TEST(NoEngineDeathTest, StaticLookUpsStopInDevelopmentAndFindNothingInRelease) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ASSERT_EQ(Engine::currentOrNull(), nullptr);
    for (const NoEngineCall& c : NO_ENGINE_CALLS) {
        SCOPED_TRACE(c.caller);
        const std::string reason = std::string(c.caller) + " was called with no engine running";
#ifdef NDEBUG
        // A new capture for each call, so a message from the call before cannot satisfy this one.
        LogCapture log;
        EXPECT_TRUE(c.call());
        EXPECT_TRUE(log.contains(LogLevel::Error, reason));
#else
        // The call dies in a child process; the loop goes on in this one with the next case.
        EXPECT_DEATH(c.call(), reason);
#endif
    }
    // No stand-in engine was left behind.
    EXPECT_EQ(Engine::currentOrNull(), nullptr);
}

}  // namespace
