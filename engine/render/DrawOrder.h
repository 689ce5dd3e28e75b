#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace engine {

// One thing to draw as the order sees it: its queue and its distance from the camera.
struct DrawKey {
    int queue = 0;
    float distance = 0.0f;
};

// The order in which to draw items, as indexes into keys: ascending queue; within an opaque
// queue nearest first (front to back, so hidden pixels are not shaded), within a transparent
// queue farthest first (back to front, so blending is right); ties keep the given order. A NaN
// distance sorts as the farthest.
std::vector<std::size_t> computeDrawOrder(std::span<const DrawKey> keys);
// The same into order, replacing what it held (its storage is reused, nothing is allocated
// once it is large enough).
void computeDrawOrder(std::span<const DrawKey> keys, std::vector<std::size_t>& order);

}  // namespace engine
