#pragma once

#include "engine/input/DeviceOrientation.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

// One thing that happened to the input between two frames, as a device source or a script
// reports it. Input turns these into the next frame's state.
struct InputChange {
    enum class Kind { FingerDown, FingerMove, FingerUp, FingerCancel, Tilt, BackKey, Orientation, ScreenSize, Mouse };

    Kind kind = Kind::FingerDown;
    int finger = 0;
    // Screen pixels from the bottom-left corner, for the finger and mouse changes.
    glm::vec2 position{0.0f};
    glm::vec3 acceleration{0.0f};
    DeviceOrientation orientation = DeviceOrientation::Unknown;
    glm::ivec2 screenSize{0};
    // Whether the left mouse button is down, for a mouse change.
    bool held = false;

    static InputChange fingerDown(int finger, glm::vec2 position) { return {Kind::FingerDown, finger, position}; }
    static InputChange fingerMove(int finger, glm::vec2 position) { return {Kind::FingerMove, finger, position}; }
    static InputChange fingerUp(int finger, glm::vec2 position) { return {Kind::FingerUp, finger, position}; }
    static InputChange fingerCancel(int finger) { return {Kind::FingerCancel, finger}; }
    static InputChange tilt(glm::vec3 acceleration) {
        InputChange c{Kind::Tilt};
        c.acceleration = acceleration;
        return c;
    }
    static InputChange backKey() { return {Kind::BackKey}; }
    static InputChange deviceOrientation(DeviceOrientation orientation) {
        InputChange c{Kind::Orientation};
        c.orientation = orientation;
        return c;
    }
    static InputChange screen(glm::ivec2 size) {
        InputChange c{Kind::ScreenSize};
        c.screenSize = size;
        return c;
    }
    // The left mouse button's state and the pointer's position from now on.
    static InputChange mouse(bool held, glm::vec2 position) {
        InputChange c{Kind::Mouse};
        c.held = held;
        c.position = position;
        return c;
    }

    bool operator==(const InputChange&) const = default;
};

}  // namespace engine
