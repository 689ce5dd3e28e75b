#pragma once

#include <glm/vec3.hpp>

#include <cstdint>

namespace gui {

// The one touch the game's screens read each frame (see Globals::getFirstTouch). Phases are the
// platform's: 0 began, 1 moved, 2 stationary, 3 ended, 4 cancelled.
class CustomTouch {
public:
    static constexpr std::int32_t PHASE_BEGAN = 0;
    static constexpr std::int32_t PHASE_MOVED = 1;
    static constexpr std::int32_t PHASE_STATIONARY = 2;
    static constexpr std::int32_t PHASE_ENDED = 3;
    static constexpr std::int32_t PHASE_CANCELLED = 4;

    glm::vec3 position{0.0f};       // screen pixels, origin bottom left
    glm::vec3 deltaPosition{0.0f};  // movement since the previous frame
    std::int32_t phase = PHASE_BEGAN;
};

}  // namespace gui
