#pragma once

namespace engine {

// Drawing order buckets. Lower queues draw first; queues above GEOMETRY_LAST hold transparent
// things and are sorted back to front within a queue.
struct RenderQueue {
    static constexpr int BACKGROUND = 1000;
    static constexpr int GEOMETRY = 2000;
    static constexpr int ALPHA_TEST = 2450;
    static constexpr int GEOMETRY_LAST = 2500;
    static constexpr int TRANSPARENT = 3000;
    static constexpr int OVERLAY = 4000;

    static constexpr bool isTransparent(int queue) { return queue > GEOMETRY_LAST; }
};

}  // namespace engine
