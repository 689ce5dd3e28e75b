#pragma once

#include "engine/render/Bounds.h"

namespace engine {

// When a mesh's far look (Mesh::farLook, a coarser build of the same shape) is drawn instead
// of the mesh: while the object's bounding sphere is under this many pixels across the screen,
// where the coarser outline differs from the full one by under a pixel.
constexpr float FAR_LOOK_BELOW_PIXELS = 48.0f;

// Screen pixels a unit spans at distance one, for a perspective camera with this vertical
// field of view over a view this many pixels high.
float pixelsPerUnitAtOne(float fieldOfViewDegrees, float viewHeightPixels);

// `distance` from the camera to the bounds' centre; a camera with no perspective
// (pixelsPerUnitAtOne 0) never takes the far look.
bool drawsFarLook(const Bounds& worldBounds, float distance, float pixelsPerUnitAtOne);

}  // namespace engine
