#include "FakeGuiInput.h"
#include "GuiTestScene.h"

#include "menu/gui/Globals.h"
#include "menu/gui/OrientationWatcher.h"

#include <gtest/gtest.h>

namespace {

using gui::CustomTouch;
using gui::Globals;
using gui::PlatformTouch;

class SharedTouch : public testing::Test {
protected:
    SharedTouch() {
        Globals::reuseableCustomTouchLastFrame = -1;
        scene.engine.runFrame(0.02);
    }
    ~SharedTouch() override { Globals::ENABLE_MOUSE_TO_TOUCH_CONVERSION = false; }

    GuiTestScene scene;
    FakeGuiInput input;
};

TEST_F(SharedTouch, OnlyTheFirstFingerCounts) {
    EXPECT_EQ(Globals::getFirstTouch(), nullptr) << "no finger down";

    // Finger 0 is found wherever the platform lists it.
    input.fingers = {{1, CustomTouch::PHASE_MOVED, {5, 5}, {1, 1}}, {0, CustomTouch::PHASE_STATIONARY, {30, 40}, {0, 0}}};
    CustomTouch* touch = Globals::getFirstTouch();
    ASSERT_NE(touch, nullptr);
    EXPECT_EQ(touch, &Globals::reuseableCustomTouch);
    EXPECT_EQ(touch->phase, CustomTouch::PHASE_STATIONARY);
    EXPECT_EQ(touch->position, glm::vec3(30, 40, 0));

    // The first finger lifted, the second still down: nobody is touching as far as the GUI cares.
    scene.engine.runFrame(0.02);
    input.fingers = {{1, CustomTouch::PHASE_STATIONARY, {5, 5}, {0, 0}}};
    EXPECT_EQ(Globals::getFirstTouch(), nullptr);
}

TEST_F(SharedTouch, FilledOncePerFrameUnlessPaused) {
    input.fingers = {{0, CustomTouch::PHASE_BEGAN, {10, 10}, {0, 0}}};
    ASSERT_NE(Globals::getFirstTouch(), nullptr);
    input.fingers = {{0, CustomTouch::PHASE_MOVED, {15, 12}, {5, 2}}};
    EXPECT_EQ(Globals::getFirstTouch()->phase, CustomTouch::PHASE_BEGAN) << "same frame: unchanged";

    scene.engine.runFrame(0.02);
    EXPECT_EQ(Globals::getFirstTouch()->phase, CustomTouch::PHASE_MOVED);
    EXPECT_EQ(Globals::getFirstTouch()->deltaPosition, glm::vec3(5, 2, 0));

    // Paused, the menus still need fresh touches within one frame.
    scene.engine.time().setTimeScale(0.0f);
    input.fingers = {{0, CustomTouch::PHASE_ENDED, {20, 20}, {5, 8}}};
    EXPECT_EQ(Globals::getFirstTouch()->phase, CustomTouch::PHASE_ENDED);
}

TEST_F(SharedTouch, MouseStandsInForTheFingerWhenConverting) {
    Globals::ENABLE_MOUSE_TO_TOUCH_CONVERSION = true;
    input.fingers = {{0, CustomTouch::PHASE_MOVED, {1, 1}, {0, 0}}};  // ignored while converting
    scene.engine.time().setTimeScale(0.0f);                         // refill on every call

    struct Step {
        gui::MouseButtonState mouse;
        bool touched;
        std::int32_t phase;
        glm::vec3 delta;
    };
    const Step steps[] = {
        {{false, false, false, {50, 50}}, false, 0, {}},
        {{true, true, false, {100, 80}}, true, CustomTouch::PHASE_BEGAN, {0, 0, 0}},
        {{true, false, false, {100, 80}}, true, CustomTouch::PHASE_STATIONARY, {0, 0, 0}},
        {{true, false, false, {110, 70}}, true, CustomTouch::PHASE_MOVED, {10, -10, 0}},
        {{false, false, true, {112, 70}}, true, CustomTouch::PHASE_ENDED, {2, 0, 0}},
        {{false, false, false, {112, 70}}, false, 0, {}},
    };
    for (const Step& step : steps) {
        input.mouse = step.mouse;
        CustomTouch* touch = Globals::getFirstTouch();
        ASSERT_EQ(touch != nullptr, step.touched) << step.mouse.position.x;
        if (!touch) continue;
        EXPECT_EQ(touch->phase, step.phase);
        EXPECT_EQ(touch->deltaPosition, step.delta);
        EXPECT_EQ(touch->position, glm::vec3(step.mouse.position, 0.0f));
    }
}

TEST(OrientationWatcher, KeepsTheLastLandscapeOrientation) {
    using gui::DeviceOrientation;
    GuiTestScene scene;
    FakeGuiInput input;
    gui::OrientationWatcher::lastLandscapeDeviceOrientation = DeviceOrientation::Unknown;
    scene.engine.createObject("HouseKeeper").addComponent<gui::OrientationWatcher>();

    const std::pair<DeviceOrientation, DeviceOrientation> seen[] = {
        {DeviceOrientation::FaceUp, DeviceOrientation::Unknown},
        {DeviceOrientation::LandscapeRight, DeviceOrientation::LandscapeRight},
        {DeviceOrientation::FaceDown, DeviceOrientation::LandscapeRight},
        {DeviceOrientation::Portrait, DeviceOrientation::LandscapeRight},
        {DeviceOrientation::LandscapeLeft, DeviceOrientation::LandscapeLeft},
        {DeviceOrientation::Unknown, DeviceOrientation::LandscapeLeft},
    };
    for (const auto& [device, kept] : seen) {
        input.orientation = device;
        scene.engine.runFrame(0.02);
        EXPECT_EQ(gui::OrientationWatcher::GetLastLandscapeDeviceOrientation(), kept) << static_cast<int>(device);
    }
}

}  // namespace
