#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

// The button's edges last one frame each; a press and a release handed in between the same two
// frames leave only the later state. The mouse is never one of the fingers.
TEST(MouseButton, PressAndReleaseShowForOneFrame) {
    struct Frame {
        std::vector<InputChange> changes;
        MouseButton button;
        const char* touch;  // the mouse touch's phase, or "-"
    };
    const Frame frames[] = {
        {{}, {false, false, false, {0, 0}}, "-"},
        {{InputChange::mouse(true, {10, 20})}, {true, true, false, {10, 20}}, "Began"},
        {{}, {true, false, false, {10, 20}}, "Stationary"},
        {{InputChange::mouse(true, {12, 20})}, {true, false, false, {12, 20}}, "Moved"},
        {{InputChange::mouse(false, {13, 21})}, {false, false, true, {13, 21}}, "Ended"},
        {{}, {false, false, false, {13, 21}}, "-"},
        {{InputChange::mouse(true, {5, 5}), InputChange::mouse(false, {6, 6})}, {false, false, false, {6, 6}}, "-"},
    };
    Input input;
    int n = 0;
    for (const Frame& f : frames) {
        for (const InputChange& c : f.changes) EXPECT_TRUE(input.apply(c));
        input.beginFrame();
        EXPECT_EQ(input.leftMouseButton(), f.button) << "frame " << n;
        const Touch* touch = input.mouseTouch();
        EXPECT_STREQ(touch ? touchPhaseName(touch->phase) : "-", f.touch) << "frame " << n;
        EXPECT_EQ(input.touchCount(), 0) << "frame " << n;
        ++n;
    }
}
