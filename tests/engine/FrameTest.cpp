/*
 * Pins down the order and timing of a frame: input, physics steps, update, late update, rendering,
 * then the end-of-frame work and deferred removal. Backends and components write words into
 * journals, and the tests compare whole journals, so an extra, missing or misplaced call fails.
 * Time is passed to runFrame by hand, which makes step counts and routine waits exact. Later tests
 * cover activity flags, messages, field registration, random numbers, physics events and which
 * engine is current.
 */
#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/InputBackend.h"
#include "engine/LogCapture.h"
#include "engine/PhysicsBackend.h"
#include "engine/RenderBackend.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// Shared by the three backends and by Hooks, so that calls from different places end up in one
// order. It outlives each test, so a test that reads it clears it first.
std::vector<std::string> journal;

struct Input : InputBackend {
    void poll() override { journal.push_back("input"); }
};
struct Physics : PhysicsBackend {
    void step(float) override { journal.push_back("physics"); }
};
struct Render : RenderBackend {
    void render(Engine&) override { journal.push_back("render"); }
};

// Journals its hooks; its routine journals each point it is resumed at.
class Hooks : public Component {
public:
    // Changed after addComponent returns, so awake and enable are already noted under "h" and only
    // later hooks carry the new name.
    std::string name = "h";

protected:
    void note(const std::string& what) { journal.push_back(name + "." + what); }
    void awake() override { note("awake"); }
    void onEnable() override { note("enable"); }
    void start() override {
        note("start");
        // The routine runs up to its first wait inside start and notes nothing there. Its first
        // entry comes in the following frame.
        startRoutine(perFrame());
    }
    void fixedUpdate() override { note("fixed"); }
    void update() override { note("update"); }
    void lateUpdate() override { note("late"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }

    // Never returns by itself; it ends when its component is destroyed. One pass takes one frame:
    // it resumes between update and late update, then again after rendering.
    Routine perFrame() {
        for (;;) {
            co_await nextFrame();
            note("next");
            co_await endOfFrame();
            note("end");
        }
    }
};

TEST(Frame, HooksRunInTheFrameOrder) {
    journal.clear();
    Engine engine;
    Input input;
    Physics physics;
    Render render;
    engine.setInputBackend(&input);
    engine.setPhysicsBackend(&physics);
    engine.setRenderBackend(&render);
    SceneObject& o = engine.createObject("o");
    o.addComponent<Hooks>();
    // Both hooks ran inside addComponent, before any frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"h.awake", "h.enable"}));
    journal.clear();
    engine.runFrame(0.05);
    // A frame of 0.05 s holds two steps of 0.025 s. In each step the fixed hook comes before the
    // backend's step, and start comes before the first of them.
    EXPECT_EQ(journal, (std::vector<std::string>{"input", "h.start", "h.fixed", "physics", "h.fixed", "physics", "h.update",
                                                  "h.late", "render"}));
    journal.clear();
    engine.runFrame(0.02);
    // 0.07 s of game time hold two steps of 0.025 s; the second frame needs none.
    EXPECT_EQ(journal, (std::vector<std::string>{"input", "h.update", "h.next", "h.late", "render", "h.end"}));
    journal.clear();
    o.destroy();
    // Game time reaches 0.10 s, which is four steps, and two were done, so physics steps twice
    // more. No "h.fixed" appears between them because the component no longer takes part, and the
    // routine is silent too.
    engine.runFrame(0.03);
    // Its hooks stop at once; its end hooks wait for the end of the frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"input", "physics", "physics", "render", "h.disable", "h.destroy"}));
}

TEST(Frame, PhysicsStepsFollowGameTimeAndTheFrameCap) {
    struct Counter : PhysicsBackend {
        int steps = 0;
        void step(float seconds) override {
            // The step length stays the same at half speed: a smaller time scale gives fewer
            // steps, not shorter ones.
            EXPECT_FLOAT_EQ(seconds, 0.025f);
            ++steps;
        }
    } physics;
    Engine engine;
    engine.setPhysicsBackend(&physics);
    for (int i = 0; i < 40; ++i) engine.runFrame(0.025);
    EXPECT_EQ(physics.steps, 40);
    engine.time().setTimeScale(0.5f);
    for (int i = 0; i < 40; ++i) engine.runFrame(0.025);
    // Forty frames at half speed add 0.5 s of game time, which is 20 steps on top of the first 40.
    EXPECT_EQ(physics.steps, 60);
    engine.time().setTimeScale(0.0f);
    for (int i = 0; i < 40; ++i) engine.runFrame(0.025);
    EXPECT_EQ(physics.steps, 60);
    // 1.0 s at full speed, 0.5 s at half speed and nothing while the scale was 0.
    EXPECT_NEAR(engine.time().time(), 1.5, 1e-9);
    engine.time().setTimeScale(1.0f);
    // A two-second stall counts as a third of a second.
    engine.runFrame(2.0);
    // 1.5 s plus a third of a second is 1.833 s, and 1.833 / 0.025 is 73.3, so 73 steps are done
    // in all.
    EXPECT_EQ(physics.steps, 73);
    EXPECT_FLOAT_EQ(engine.time().deltaTime(), 1.0f / 3.0f);
    // Real time is neither scaled nor capped: three runs of 1 s and the whole 2 s stall.
    EXPECT_NEAR(engine.time().realtimeSinceStartup(), 5.0, 1e-9);
    EXPECT_EQ(engine.time().frameCount(), 121u);
}

// Journals the frame number at each point its routine reaches.
class Waiter : public Component {
public:
    std::vector<std::string> seen;
    // Kept so that a test can ask whether the routine still runs after it ended or was stopped.
    RoutineHandle main;

    void mark(const std::string& what) { seen.push_back(what + "@" + std::to_string(engine().time().frameCount())); }

    Routine child() {
        mark("child");
        // Begins in frame 7 at 0.5 s of game time and is due at 0.8 s. Frames 8, 9 and 10 bring
        // 0.6, 0.7 and 0.8 s, so it resumes in frame 10.
        co_await waitSeconds(0.3);
        mark("child done");
    }
    Routine sequence() {
        mark("begin");
        co_await nextFrame();
        mark("next");
        // Begins in frame 2 at 0.2 s and is due at 0.45 s. The first frame at or past that is
        // frame 5, at 0.5 s.
        co_await waitSeconds(0.25);
        mark("game 0.25");
        engine().time().setTimeScale(0.0f);
        // Game time stands still from here, so a wait in game seconds would not end. In real time
        // it runs from 0.5 s to 0.7 s, which is frame 7.
        co_await waitRealSeconds(0.2);
        mark("real 0.2");
        engine().time().setTimeScale(1.0f);
        co_await endOfFrame();
        mark("end of frame");
        // The child starts at once in the same frame, and this routine goes on in the frame in
        // which the child ends, with no frame lost on either side.
        co_await child();
        mark("after child");
        int polls = 0;
        // The lambda may refer to the local count because it lives in the suspended routine. The
        // expected frame 12 is what one poll a frame gives, with frame 10 as the first.
        co_await waitUntil([&] { return ++polls == 3; });
        mark("condition");
    }

protected:
    void start() override { main = startRoutine(sequence()); }
};

TEST(Routines, WaitsResumeAtTheirFrames) {
    Engine engine;
    auto* w = engine.createObject("w").addComponent<Waiter>();
    for (int i = 0; i < 12; ++i) engine.runFrame(0.1);
    // Frame 1 begins at 0.1 s of game time; 0.25 s later is frame 4 (0.4 s). Real time runs on
    // while the scale is 0; the child's 0.3 s end at frame 10.
    EXPECT_EQ(w->seen, (std::vector<std::string>{"begin@1", "next@2", "game 0.25@5", "real 0.2@7", "end of frame@7",
                                                  "child@7", "child done@10", "after child@10",
                                                  "condition@12"}));
    EXPECT_FALSE(w->main.isRunning());
}

// A routine can be ended by stopAllRoutines or by the removal of its object; either way its handle
// reports it at once.
TEST(Routines, StopAndDestroyEndThem) {
    Engine engine;
    SceneObject& o = engine.createObject("w");
    auto* a = o.addComponent<Waiter>();
    engine.runFrame(0.1);
    EXPECT_TRUE(a->main.isRunning());
    a->stopAllRoutines();
    EXPECT_FALSE(a->main.isRunning());
    engine.runFrame(0.1);
    // The routine was waiting for the next frame when it was stopped, so "next@2" must not appear
    // although frame 2 ran.
    EXPECT_EQ(a->seen, (std::vector<std::string>{"begin@1"}));

    auto* b = o.addComponent<Waiter>();
    engine.runFrame(0.1);
    // A copy, because the component that holds the original is deleted at the end of the coming
    // frame.
    RoutineHandle routine = b->main;
    EXPECT_TRUE(routine.isRunning());
    o.destroy();
    EXPECT_FALSE(routine.isRunning());
    engine.runFrame(0.1);
    // Checks that the engine dropped the routines themselves, beyond what the handle says.
    EXPECT_EQ(engine.routines().count(), 0u);
    EXPECT_EQ(engine.objectCount(), 0u);
}

// Destroys things in its frame hook and checks what the rest of the frame sees.
class Destroyer : public Component {
public:
    // Set by the test between frames; null means there is nothing to do.
    SceneObject* victim = nullptr;
    bool victimFound = false;

protected:
    void update() override {
        if (!victim) return;
        victim->destroy();
        // The name can still be read after destroy() because the object is deleted only at the end
        // of the frame, yet a search by name must no longer find it.
        victimFound = engine().find(victim->name()) != nullptr;
        // The object is gone after this frame, so the pointer must not be used again in the next
        // one.
        victim = nullptr;
    }
};

TEST(Destruction, IsDeferredToTheEndOfTheFrame) {
    journal.clear();
    Engine engine;
    SceneObject& killer = engine.createObject("killer");
    auto* d = killer.addComponent<Destroyer>();
    SceneObject& parent = engine.createObject("parent");
    SceneObject& child = engine.createObject("child", &parent.transform());
    child.addComponent<Hooks>()->name = "child";
    engine.runFrame(0.01);
    // Drops what creation and the first frame wrote, so that only the effects of the removal are
    // compared.
    journal.clear();
    d->victim = &parent;
    engine.runFrame(0.01);
    EXPECT_FALSE(d->victimFound);
    // The child's hooks stop with the request; its end hooks run at the end of the frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"child.disable", "child.destroy"}));
    EXPECT_EQ(engine.objectCount(), 1u);

    auto* h = killer.addComponent<Hooks>();
    h->destroy();
    // The component is hidden from look-ups as soon as it is destroyed, before any frame has run.
    EXPECT_EQ(killer.getComponent<Hooks>(), nullptr);
    engine.runFrame(0.01);
    EXPECT_EQ(killer.components().size(), 1u);

    // A child, a component and then their parent, all in one frame.
    SceneObject& a = engine.createObject("a");
    SceneObject& b = engine.createObject("b", &a.transform());
    // Three requests overlap here: the component belongs to b, and b goes with a. Each thing may
    // be removed only once, and killer is the one object left.
    b.addComponent<Hooks>()->destroy();
    b.destroy();
    a.destroy();
    engine.runFrame(0.01);
    EXPECT_EQ(engine.objectCount(), 1u);
}

// Active flags, messages and application events.
class Listener : public Component {
public:
    std::vector<std::string> heard;

protected:
    void awake() override {
        // The handler is registered under the message's name in awake, so it is in place before
        // the object can be sent anything by the test.
        onMessage("adWasClicked", [this](const std::string& arg) { heard.push_back("ad:" + arg); });
    }
    void onEnable() override { heard.push_back("enable"); }
    void onDisable() override { heard.push_back("disable"); }
    void onApplicationPause(bool paused) override { heard.push_back(paused ? "pause" : "resume"); }
};

TEST(SceneObjects, ActivityMessagesAndEvents) {
    Engine engine;
    SceneObject& root = engine.createObject("root");
    SceneObject& child = engine.createObject("child", &root.transform());
    child.setTag("tunnelEntry");
    auto* l = child.addComponent<Listener>();
    // Deactivating the parent disables the child's component, while the child's own flag stays
    // set. That is why activeSelf and activeInHierarchy differ below.
    root.setActive(false);
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
    EXPECT_EQ(engine.findWithTag("tunnelEntry"), nullptr);
    // Sent while the component is inactive, so no "pause" is in the expected list; the matching
    // "resume" arrives because the object is active again by then.
    engine.applicationPause(true);
    root.setActive(true);
    engine.applicationPause(false);
    EXPECT_EQ(engine.findWithTag("tunnelEntry"), &child);
    EXPECT_TRUE(child.sendMessage("adWasClicked", "x"));
    LogCapture log;
    EXPECT_FALSE(child.sendMessage("noSuchMessage"));
    EXPECT_TRUE(log.contains(LogLevel::Warning, "Message 'noSuchMessage' has no receiver on 'child'"));
    // The root has no handler of its own; the broadcast succeeds because it goes down to the
    // child.
    EXPECT_TRUE(root.broadcastMessage("adWasClicked", "y"));
    EXPECT_EQ(l->heard, (std::vector<std::string>{"enable", "disable", "enable", "resume", "ad:x", "ad:y"}));
    EXPECT_EQ(root.getComponentInChildren<Listener>(), l);
    root.setActive(false);
    EXPECT_EQ(root.getComponentInChildren<Listener>(), nullptr);
    // The flag includes inactive objects in the search, which otherwise skips them.
    EXPECT_EQ(root.getComponentInChildren<Listener>(true), l);
    auto* byName = root.addComponent("NoSuchType");
    EXPECT_EQ(byName, nullptr);
}

class Speedy : public Component {
public:
    float speed = 0;
    static void registerFields(FieldList<Speedy>& f) { f.field("speed", &Speedy::speed); }
};
// Declares no fields, yet must still offer "speed" under its own registered name.
class Speedier : public Speedy {};
class Speediest : public Speedier {
public:
    int gear = 0;
    // This function hides the one in Speedy, so the base's fields have to be taken over
    // explicitly; without inherit, "speed" would be missing.
    static void registerFields(FieldList<Speediest>& f) { f.inherit<Speedy>().field("gear", &Speediest::gear); }
};

TEST(Registry, DerivedTypesKeepTheirBasesFields) {
    ComponentRegistry registry;
    EXPECT_NE(registry.add<Speedier>("Speedier").field("speed"), nullptr);
    const ComponentType& top = registry.add<Speediest>("Speediest");
    EXPECT_NE(top.field("speed"), nullptr);
    EXPECT_NE(top.field("gear"), nullptr);
    LogCapture log;
    // The name already belongs to Speedier. The second registration is logged as an error and the
    // first type keeps the name.
    registry.add<Speedy>("Speedier");
    EXPECT_TRUE(log.contains(LogLevel::Error, "Component type name 'Speedier' is taken by another type"));
    EXPECT_EQ(registry.find("Speedier")->type(), std::type_index(typeid(Speedier)));
}

TEST(SceneObjects, CreatedByRegisteredName) {
    // An engine made without arguments looks names up in the global registry, so the type has to
    // be registered there. The entry stays for later tests in the same process.
    ComponentRegistry::global().add<Listener>("Listener");
    Engine engine;
    SceneObject& o = engine.createObject("HouseKeeper");
    Component* c = o.addComponent("Listener");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->typeName(), "Listener");
    EXPECT_EQ(o.getComponent<Listener>()->heard, (std::vector<std::string>{"enable"}));
    // A component added by its C++ type also reports its registered name.
    EXPECT_EQ(o.addComponent<Listener>()->typeName(), "Listener");
}

TEST(Random, IsTheSameForTheSameSeed) {
    Random a(7), b(7), c(8);
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        float va = a.value();
        EXPECT_EQ(va, b.value());
        differs = differs || va != c.value();
        EXPECT_GE(va, 0.0f);
        EXPECT_LE(va, 1.0f);
        int r = a.range(0, 7);
        EXPECT_EQ(r, b.range(0, 7));
        // The result is not needed; the draw keeps c at the same number of draws as a and b, so
        // that the comparison of values stays like for like.
        c.range(0, 7);
        EXPECT_GE(r, 0);
        EXPECT_LT(r, 7);
    }
    EXPECT_TRUE(differs);
    // Integer ranges leave out their upper end, so 5 to 5 is empty; the lower end is returned for
    // it.
    EXPECT_EQ(a.range(5, 5), 5);
}

}  // namespace

namespace {

class Toucher : public Component {
public:
    std::vector<std::string> heard;

protected:
    void onTriggerEnter(const TriggerEvent& e) override { heard.push_back("enter " + e.other->name()); }
    void onTriggerExit(const TriggerEvent& e) override { heard.push_back("exit " + e.other->name()); }
    void onCollisionEnter(const Collision& c) override {
        // The vertical part of the normal is written as a whole number, enough to tell 1 from -1.
        heard.push_back("hit " + c.other->name() + " " + std::to_string(static_cast<int>(c.normal.y)));
    }
    void onApplicationFocus(bool focused) override { heard.push_back(focused ? "focus" : "blur"); }
    void onApplicationQuit() override { heard.push_back("quit"); }
};

// One delivery must reach both objects, each told about the other. A disabled component hears
// nothing, not even the focus and quit events.
TEST(PhysicsEvents, ReachEnabledComponentsOnBothSides) {
    Engine engine;
    SceneObject& disc = engine.createObject("disc");
    SceneObject& star = engine.createObject("star");
    auto* d = disc.addComponent<Toucher>();
    auto* s = star.addComponent<Toucher>();
    auto* off = star.addComponent<Toucher>();
    off->setEnabled(false);
    engine.deliverTriggerEnter(disc, star);
    engine.deliverTriggerExit(disc, star);
    Collision hit;
    hit.other = &star;
    // Given as the disc sees it. The star must get it turned round, with the disc as the other
    // object, hence "hit disc -1" in its list.
    hit.normal = {0, 1, 0};
    engine.deliverCollisionEnter(disc, star, hit);
    engine.applicationFocus(false);
    engine.quit();
    EXPECT_TRUE(engine.quitRequested());
    EXPECT_EQ(d->heard, (std::vector<std::string>{"enter star", "exit star", "hit star 1", "blur", "quit"}));
    EXPECT_EQ(s->heard, (std::vector<std::string>{"enter disc", "exit disc", "hit disc -1", "blur", "quit"}));
    EXPECT_TRUE(off->heard.empty());
}

}  // namespace

namespace {

TEST(Engines, CurrentIsTheNewestLiveOne) {
    Engine* before = Engine::currentOrNull();
    auto a = std::make_unique<Engine>();
    auto b = std::make_unique<Engine>();
    EXPECT_EQ(&Engine::current(), b.get());
    // The older engine goes while the newer one is current, which must not change the current one.
    a.reset();
    EXPECT_EQ(&Engine::current(), b.get());
    SceneObject& o = b->createObject("HouseKeeper");
    EXPECT_EQ(SceneObject::find("HouseKeeper"), &o);
    b.reset();
    // With b gone the answer must be what it was before the test, and not the engine that was
    // deleted first.
    EXPECT_EQ(Engine::currentOrNull(), before);
}

}  // namespace
