#include "engine/audio/SoundPlacement.h"

#include "engine/Transform.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

SoundPlacement SoundPlacement::at(const Transform& listener, const glm::vec3& source, float audibleDistance) {
    const glm::vec3 offset = listener.inverseTransformDirection(source - listener.position());
    const float distance = glm::length(offset);
    SoundPlacement placement;
    if (!std::isfinite(distance)) return placement;
    if (distance > audibleDistance) return {0.0f, 0.0f};
    const float gain = distance <= NEAR_DISTANCE ? 1.0f : NEAR_DISTANCE / distance;
    // Constant power across the stereo field, scaled so that the centre is at full gain in both
    // ears; the ear nearer the sound is not raised above full gain.
    const float pan = distance > 1e-4f ? std::clamp(offset.x / distance, -1.0f, 1.0f) : 0.0f;
    const float angle = (pan + 1.0f) * 0.25f * 3.14159265f;
    placement.left = gain * std::min(1.0f, std::sqrt(2.0f) * std::cos(angle));
    placement.right = gain * std::min(1.0f, std::sqrt(2.0f) * std::sin(angle));
    return placement;
}

}  // namespace engine
