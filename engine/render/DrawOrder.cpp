#include "engine/render/DrawOrder.h"

#include "engine/render/RenderQueue.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace engine {

std::vector<std::size_t> computeDrawOrder(std::span<const DrawKey> keys) {
    std::vector<std::size_t> order(keys.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // NaN would break the strict weak ordering the sort needs.
    auto distance = [&](std::size_t i) {
        const float d = keys[i].distance;
        return std::isnan(d) ? std::numeric_limits<float>::infinity() : d;
    };
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (keys[a].queue != keys[b].queue) {
            return keys[a].queue < keys[b].queue;
        }
        if (RenderQueue::isTransparent(keys[a].queue)) {
            return distance(a) > distance(b);
        }
        // Near first: what is hidden behind it fails the depth test before it is shaded.
        return distance(a) < distance(b);
    });
    return order;
}

}  // namespace engine
