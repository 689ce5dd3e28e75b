#include "engine/render/DrawOrder.h"

#include "engine/render/RenderQueue.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace engine {

std::vector<std::size_t> computeDrawOrder(std::span<const DrawKey> keys) {
    std::vector<std::size_t> order;
    computeDrawOrder(keys, order);
    return order;
}

void computeDrawOrder(std::span<const DrawKey> keys, std::vector<std::size_t>& order) {
    order.resize(keys.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // NaN would break the strict weak ordering the sort needs.
    auto distance = [&](std::size_t i) {
        const float d = keys[i].distance;
        return std::isnan(d) ? std::numeric_limits<float>::infinity() : d;
    };
    // Ties broken by index make the order total, so an unstable sort (which needs no buffer)
    // gives what a stable one would.
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (keys[a].queue != keys[b].queue) {
            return keys[a].queue < keys[b].queue;
        }
        const float da = distance(a), db = distance(b);
        if (da != db) {
            // Opaque near first: what is hidden behind it fails the depth test before it is
            // shaded.
            return RenderQueue::isTransparent(keys[a].queue) ? da > db : da < db;
        }
        return a < b;
    });
}

}  // namespace engine
