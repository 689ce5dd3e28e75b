/*
 * Applies touches, mouse states and device orientations to an engine Input and checks what the
 * GUI's shared readers, Globals and OrientationWatcher, report after the engine has run a frame. A
 * change shows only once the next frame has begun, so the tests apply first, run a frame, then
 * read. The values read are static and outlive a scene. For that reason the tests reset what they
 * depend on, and they detach the input backend while it still exists.
 */
#include "GuiTestScene.h"
#include "support/DirectInput.h"

#include "menu/gui/Globals.h"
#include "menu/gui/OrientationWatcher.h"

#include "engine/input/Input.h"

#include <gtest/gtest.h>

namespace {

using engine::InputChange;
using engine::Touch;
using engine::TouchPhase;
using gui::Globals;

// A GUI scene whose engine begins the frames of an Input the test feeds.
class SharedTouch : public testing::Test {
protected:
    SharedTouch() { scene.engine.setInputBackend(&direct); }
    ~SharedTouch() override {
        // Members are destroyed after this body, direct first and scene last, so without this the
        // engine would outlive the backend it points to.
        scene.engine.setInputBackend(nullptr);
        // The flag is static; left on, it would make later tests ignore their fingers.
        Globals::ENABLE_MOUSE_TO_TOUCH_CONVERSION = false;
    }

    void frame() { scene.engine.runFrame(0.02); }

    // Order matters: direct is built from input, so input has to be declared before it.
    GuiTestScene scene;
    engine::Input input;
    test_support::DirectInput direct{input};
};

TEST_F(SharedTouch, OnlyTheFirstFingerCounts) {
    frame();
    EXPECT_EQ(Globals::getFirstTouch(), nullptr) << "no finger down";

    // Finger 0 is found wherever the input lists it: here behind finger 1, which went down first.
    input.apply(InputChange::fingerDown(1, {4, 4}));
    frame();
    EXPECT_EQ(Globals::getFirstTouch(), nullptr) << "only the second finger down";
    input.apply(InputChange::fingerDown(0, {30, 40}));
    input.apply(InputChange::fingerMove(1, {5, 5}));
    frame();
    // The first frame reports finger 0 as Began; the second, with nothing new applied, turns it
    // Stationary.
    frame();
    ASSERT_EQ(input.touchCount(), 2);
    // Shows that finger 0 really is not at the head of the list, so taking the first entry would
    // give the wrong finger.
    ASSERT_EQ(input.touches().front().fingerId, 1);
    const Touch* touch = Globals::getFirstTouch();
    ASSERT_NE(touch, nullptr);
    EXPECT_EQ(touch, input.touchOfFinger(0)) << "the input's own touch, not a copy";
    EXPECT_EQ(touch->phase, TouchPhase::Stationary);
    EXPECT_EQ(touch->position, glm::vec2(30, 40));

    // The first finger lifted, the second still down: nobody is touching as far as the GUI cares.
    input.apply(InputChange::fingerUp(0, {30, 40}));
    frame();
    ASSERT_NE(Globals::getFirstTouch(), nullptr);
    EXPECT_EQ(Globals::getFirstTouch()->phase, TouchPhase::Ended);
    frame();
    EXPECT_EQ(Globals::getFirstTouch(), nullptr);
    // Finger 1 is still in the input, so the null above comes from the choice of finger, not from
    // an empty list.
    EXPECT_NE(input.touchOfFinger(1), nullptr);
}

TEST_F(SharedTouch, OneTouchPerFrameEvenWhilePaused) {
    input.apply(InputChange::fingerDown(0, {10, 10}));
    frame();
    const Touch* touch = Globals::getFirstTouch();
    ASSERT_NE(touch, nullptr);
    EXPECT_EQ(touch->phase, TouchPhase::Began);

    // What arrives during a frame waits for the next one, so every screen reads the same touch.
    input.apply(InputChange::fingerMove(0, {15, 12}));
    EXPECT_EQ(Globals::getFirstTouch(), touch);
    EXPECT_EQ(touch->phase, TouchPhase::Began) << "same frame: unchanged";
    EXPECT_EQ(touch->position, glm::vec2(10, 10));

    frame();
    ASSERT_NE(Globals::getFirstTouch(), nullptr);
    EXPECT_EQ(Globals::getFirstTouch()->phase, TouchPhase::Moved);
    // From (10, 10) to (15, 12).
    EXPECT_EQ(Globals::getFirstTouch()->deltaPosition, glm::vec2(5, 2));

    // Paused, the menus still get every frame's touch.
    scene.engine.time().setTimeScale(0.0f);
    input.apply(InputChange::fingerUp(0, {20, 20}));
    frame();
    ASSERT_NE(Globals::getFirstTouch(), nullptr);
    EXPECT_EQ(Globals::getFirstTouch()->phase, TouchPhase::Ended);
    // The lift moves the finger too: from (15, 12) to (20, 20) gives (5, 8), reported together
    // with Ended.
    EXPECT_EQ(Globals::getFirstTouch()->deltaPosition, glm::vec2(5, 8));
}

TEST_F(SharedTouch, MouseStandsInForTheFingerWhenConverting) {
    Globals::ENABLE_MOUSE_TO_TOUCH_CONVERSION = true;
    // This finger is never lifted, so the first step, which expects no touch, would fail if
    // fingers still counted.
    input.apply(InputChange::fingerDown(0, {1, 1}));  // ignored while converting

    // One frame of mouse input and the touch it should give; phase and delta mean nothing where
    // touched is false.
    struct Step {
        bool held;
        glm::vec2 position;
        bool touched;
        TouchPhase phase;
        glm::vec2 delta;
    };
    // The steps build on each other, as phase and delta come from comparing with the frame before.
    // Pressing at (100, 80) begins a touch with no delta, although the mouse came from (50, 50).
    // Moving to (110, 70) gives (10, -10). Releasing at (112, 70) still reports a touch for one
    // frame, Ended with (2, 0), and the next frame has none.
    const Step steps[] = {
        {false, {50, 50}, false, {}, {}},
        {true, {100, 80}, true, TouchPhase::Began, {0, 0}},
        {true, {100, 80}, true, TouchPhase::Stationary, {0, 0}},
        {true, {110, 70}, true, TouchPhase::Moved, {10, -10}},
        {false, {112, 70}, true, TouchPhase::Ended, {2, 0}},
        {false, {112, 70}, false, {}, {}},
    };
    for (const Step& step : steps) {
        input.apply(InputChange::mouse(step.held, step.position));
        frame();
        const Touch* touch = Globals::getFirstTouch();
        ASSERT_EQ(touch != nullptr, step.touched) << step.position.x;
        if (!touch) continue;
        EXPECT_EQ(touch->phase, step.phase);
        EXPECT_EQ(touch->deltaPosition, step.delta);
        EXPECT_EQ(touch->position, step.position);
    }
}

// A touch held when one run of the engine stopped must not reach the next run, which counts its
// frames from the start again.
TEST(SharedTouchAcrossRuns, ANewInputStartsWithoutTheOldOnesTouch) {
    // Holds only if earlier tests in the same process left no touch behind.
    EXPECT_EQ(Globals::getFirstTouch(), nullptr) << "no input at all";
    // The order is essential: the run with a finger comes first, so that the second has an old
    // touch it could wrongly report.
    for (const bool fingerDown : {true, false}) {
        GuiTestScene scene;
        engine::Input input;
        test_support::DirectInput direct(input);
        scene.engine.setInputBackend(&direct);
        if (fingerDown) input.apply(InputChange::fingerDown(0, {10, 10}));
        // Both runs read after exactly one frame, so a touch remembered by frame number alone
        // would look current in the second run.
        scene.engine.runFrame(0.02);
        EXPECT_EQ(Globals::getFirstTouch() != nullptr, fingerDown);
        scene.engine.setInputBackend(nullptr);
    }
}

TEST(OrientationWatcher, KeepsTheLastLandscapeOrientation) {
    using engine::DeviceOrientation;
    GuiTestScene scene;
    engine::Input input;
    test_support::DirectInput direct(input);
    scene.engine.setInputBackend(&direct);
    // The value is static, so it is set to a known start before the first row, which expects it
    // unchanged.
    gui::OrientationWatcher::lastLandscapeDeviceOrientation = DeviceOrientation::Unknown;
    scene.engine.createObject("HouseKeeper").addComponent<gui::OrientationWatcher>();

    // Rows run in order on one watcher: only the two landscape values replace what is kept.
    // FaceDown after LandscapeRight therefore still gives LandscapeRight, and Unknown at the end
    // does not clear LandscapeLeft.
    const std::pair<DeviceOrientation, DeviceOrientation> seen[] = {
        {DeviceOrientation::FaceUp, DeviceOrientation::Unknown},
        {DeviceOrientation::LandscapeRight, DeviceOrientation::LandscapeRight},
        {DeviceOrientation::FaceDown, DeviceOrientation::LandscapeRight},
        {DeviceOrientation::Portrait, DeviceOrientation::LandscapeRight},
        {DeviceOrientation::LandscapeLeft, DeviceOrientation::LandscapeLeft},
        {DeviceOrientation::Unknown, DeviceOrientation::LandscapeLeft},
    };
    for (const auto& [device, kept] : seen) {
        input.apply(InputChange::deviceOrientation(device));
        scene.engine.runFrame(0.02);
        EXPECT_EQ(gui::OrientationWatcher::GetLastLandscapeDeviceOrientation(), kept)
            << engine::deviceOrientationName(device);
    }
    scene.engine.setInputBackend(nullptr);
}

}  // namespace
