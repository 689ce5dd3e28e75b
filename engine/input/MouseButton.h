#pragma once

#include <glm/vec2.hpp>

namespace engine {

// The left mouse button in one frame. A window hands it in as finger 0, so only a host that lets
// the mouse stand in for the finger on its own (a tool, a test) sets it. Positions are screen
// pixels from the bottom-left corner.
struct MouseButton {
    bool held = false;
    bool pressedThisFrame = false;
    bool releasedThisFrame = false;
    glm::vec2 position{0.0f};

    bool operator==(const MouseButton&) const = default;
};

}  // namespace engine
