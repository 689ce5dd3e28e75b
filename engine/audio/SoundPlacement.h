#pragma once

#include <glm/vec3.hpp>

namespace engine {

class Transform;

// Where a sound is heard from: the gain of each ear for a sound at a point, seen from the
// listener (the camera). A sound to the listener's right is louder in the right ear, one far
// away is quieter in both; one straight ahead or behind is heard the same in both ears at full
// gain, so a centred sound is as loud as a sound that is not placed at all.
struct SoundPlacement {
    // Within this distance a sound is heard at full gain; beyond, it falls off as
    // NEAR_DISTANCE / distance, and is silent past the source's audible distance.
    static constexpr float NEAR_DISTANCE = 25.0f;

    float left = 1.0f;
    float right = 1.0f;

    static SoundPlacement at(const Transform& listener, const glm::vec3& source, float audibleDistance);
};

}  // namespace engine
