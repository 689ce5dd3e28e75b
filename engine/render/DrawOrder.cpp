#include "engine/render/DrawOrder.h"

#include "engine/render/RenderQueue.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

std::vector<std::size_t> computeDrawOrder(std::span<const DrawKey> keys) {
    std::vector<std::size_t> order;
    computeDrawOrder(keys, order);
    return order;
}

void computeDrawOrder(std::span<const DrawKey> keys, std::vector<std::size_t>& order) {
    // Sorted as flat records, near first within an opaque queue (what is hidden behind it fails
    // the depth test before it is shaded) and far first within a transparent one, by negating
    // the distance. NaN would break the ordering the sort needs, and sorts as the farthest. Ties
    // broken by index make the order total, so an unstable sort (which needs no buffer) gives
    // what a stable one would.
    struct Sortable {
        int queue;
        float distance;
        std::size_t index;
    };
    thread_local std::vector<Sortable> sortable;
    sortable.resize(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        float d = keys[i].distance;
        if (std::isnan(d)) d = std::numeric_limits<float>::infinity();
        sortable[i] = {keys[i].queue, RenderQueue::isTransparent(keys[i].queue) ? -d : d, i};
    }
    std::sort(sortable.begin(), sortable.end(), [](const Sortable& a, const Sortable& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.index < b.index;
    });
    order.resize(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) order[i] = sortable[i].index;
}

}  // namespace engine
