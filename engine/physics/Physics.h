#pragma once

#include "engine/physics/LayerMask.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Ray.h"

#include <glm/vec3.hpp>

#include <limits>

namespace engine {

// Ray casts in the current engine's physics world, for game code that has no world at hand.
// Without an engine or a world they hit nothing.
struct Physics {
    static bool raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                        float maxDistance = std::numeric_limits<float>::infinity(), LayerMask layerMask = ALL_LAYERS);
    static bool raycast(const glm::vec3& origin, const glm::vec3& direction,
                        float maxDistance = std::numeric_limits<float>::infinity(), LayerMask layerMask = ALL_LAYERS);
    // A camera's pick ray, for example.
    static bool raycast(const Ray& ray, RaycastHit& hit, float maxDistance = std::numeric_limits<float>::infinity(),
                        LayerMask layerMask = ALL_LAYERS) {
        return raycast(ray.origin, ray.direction, hit, maxDistance, layerMask);
    }
};

}  // namespace engine
