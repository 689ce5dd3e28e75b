#pragma once

#include "engine/input/MouseButton.h"
#include "engine/input/Touch.h"

#include <glm/vec3.hpp>

#include <span>

namespace level {

// What the level reads of the engine's input, safe to ask while no input runs: the shared touch
// (for the disc and the level's screens), every finger on the screen (for the tap steering
// zones), the device's acceleration (for tilt steering) and the left mouse button (for the mouse
// steering switch). While a desktop overlay (a native popup, a video) covers the screen the touches
// are its own: the level sees none, as under a phone's dialog.
class PlayerInput {
public:
    static bool touchesBlocked();
    // The shared touch of the GUI, or none.
    static const engine::Touch* firstTouch();
    // None without an input.
    static std::span<const engine::Touch> touches();
    // (0, 0, -1), lying flat, without an input.
    static glm::vec3 acceleration();
    // Up at the bottom-left corner without an input.
    static engine::MouseButton leftMouseButton();
};

}  // namespace level
