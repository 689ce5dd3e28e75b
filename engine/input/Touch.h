#pragma once

#include "engine/input/TouchPhase.h"

#include <glm/vec2.hpp>

namespace engine {

// One finger in one frame. Positions are screen pixels from the bottom-left corner; the delta is
// the movement since the previous frame (zero when it began).
struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f};

    bool operator==(const Touch&) const = default;
};

}  // namespace engine
