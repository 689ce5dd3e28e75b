/*
 * Estimates how many pixels an object's bounding sphere covers, to choose between a mesh and its
 * coarser build.
 */
#include "engine/render/FarLook.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <cmath>

namespace engine {

float pixelsPerUnitAtOne(float fieldOfViewDegrees, float viewHeightPixels) {
    const float halfTan = std::tan(glm::radians(fieldOfViewDegrees) * 0.5f);
    return halfTan > 0.0f ? 0.5f * viewHeightPixels / halfTan : 0.0f;
}

bool drawsFarLook(const Bounds& worldBounds, float distance, float pixelsPerUnitAtOne) {
    if (pixelsPerUnitAtOne <= 0.0f || !(distance > 0.0f)) return false;
    const float diameter = 2.0f * glm::length(worldBounds.extents);
    // Multiplied out to avoid a division: diameter 2 at 500 pixels per unit takes the far look
    // beyond a distance of about 20.8.
    return diameter * pixelsPerUnitAtOne < FAR_LOOK_BELOW_PIXELS * distance;
}

}  // namespace engine
