#pragma once

#include "menu/gui/GuiInput.h"

#include <glm/vec3.hpp>

#include <span>

namespace level {

// What the flight reads of the player besides the shared touch: every finger on the screen (for
// the tap steering zones) and the device's acceleration (for tilt steering).
class PlayerInput {
public:
    // The installed GUI input's touches; none without one.
    static std::span<const gui::PlatformTouch> touches();
    // The engine's input's acceleration; (0, 0, -1), lying flat, without one.
    static glm::vec3 acceleration();
};

}  // namespace level
