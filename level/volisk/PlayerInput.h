#pragma once

#include "menu/gui/GuiInput.h"

#include <glm/vec3.hpp>

#include <functional>
#include <span>

namespace level {

// What the flight reads of the player besides the shared touch: every finger on the screen (for
// the tap steering zones) and the device's acceleration (for tilt steering).
class PlayerInput {
public:
    using AccelerationSource = std::function<glm::vec3()>;

    // The installed GUI input's touches; none without one.
    static std::span<const gui::PlatformTouch> touches();
    // (0, 0, -1), lying flat, without a source.
    static glm::vec3 acceleration();
    // Empty restores lying flat.
    static void setAccelerationSource(AccelerationSource source);
};

}  // namespace level
