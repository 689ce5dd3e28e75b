#pragma once

#include "engine/input/MouseButton.h"
#include "engine/input/Touch.h"

#include <glm/vec3.hpp>

#include <span>

namespace level {

// What the flight reads of the engine's input besides the shared touch, safe to ask while no
// input runs: every finger on the screen (for the tap steering zones), the device's acceleration
// (for tilt steering) and the left mouse button (for the mouse steering switch).
class PlayerInput {
public:
    // None without an input.
    static std::span<const engine::Touch> touches();
    // (0, 0, -1), lying flat, without an input.
    static glm::vec3 acceleration();
    // Up at the bottom-left corner without an input.
    static engine::MouseButton leftMouseButton();
};

}  // namespace level
