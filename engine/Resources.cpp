/*
 * Caches assets under kind and path together, so one path may be loaded as two kinds without a
 * clash.
 */
#include "engine/Resources.h"

namespace engine {

std::shared_ptr<void> Resources::load(std::type_index kind, const std::string& path) {
    auto key = std::make_pair(kind, path);
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    auto loader = loaders_.find(kind);
    if (loader == loaders_.end()) return nullptr;
    std::shared_ptr<void> asset = loader->second(path);
    if (asset) cache_.emplace(std::move(key), asset);
    return asset;
}

bool Resources::isLoaded(std::type_index kind, const std::string& path) const {
    return cache_.count({kind, path}) != 0;
}

std::size_t Resources::unloadUnused() {
    std::size_t removed = 0;
    for (auto it = cache_.begin(); it != cache_.end();) {
        // A count of 1 means the cache's own pointer is the last one left.
        if (it->second.use_count() == 1) {
            it = cache_.erase(it);
            ++removed;
        } else {
            ++it;
        }
    }
    // Hooks run after the cache has let go of its entries, and add their counts.
    for (auto& hook : unloadHooks_) removed += hook();
    return removed;
}

}  // namespace engine
