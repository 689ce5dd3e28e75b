#pragma once

#include "engine/Asset.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine {

// Assets by resource path, each loaded once and kept until no one holds it and
// unloadUnused() runs (the load screen does that between scenes). How an asset kind is loaded
// is registered by the backend that owns the kind (textures by the renderer, clips by audio).
class Resources {
public:
    template <class T> using Loader = std::function<std::shared_ptr<T>(const std::string& path)>;

    template <class T> void setLoader(Loader<T> loader) {
        loaders_[assetKind<T>()] = [loader = std::move(loader)](const std::string& path) {
            return std::static_pointer_cast<void>(loader(path));
        };
    }
    // The asset, or null when its kind has no loader or the loader finds nothing (a miss is
    // not remembered, so a later load may find a file added meanwhile).
    template <class T> std::shared_ptr<T> load(const std::string& path) {
        return std::static_pointer_cast<T>(load(assetKind<T>(), path));
    }
    std::shared_ptr<void> load(std::type_index kind, const std::string& path);
    // Puts an asset made at run time under its path.
    template <class T> void add(const std::string& path, std::shared_ptr<T> asset) {
        cache_[{assetKind<T>(), path}] = std::move(asset);
    }
    bool isLoaded(std::type_index kind, const std::string& path) const;

    // Forgets assets that nothing outside the cache holds, and runs the unload hooks of
    // libraries that keep assets of their own (a texture library); returns how many went.
    std::size_t unloadUnused();
    void addUnloadHook(std::function<std::size_t()> hook) { unloadHooks_.push_back(std::move(hook)); }
    std::size_t size() const { return cache_.size(); }

private:
    std::map<std::type_index, std::function<std::shared_ptr<void>(const std::string&)>> loaders_;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> cache_;
    std::vector<std::function<std::size_t()>> unloadHooks_;
};

}  // namespace engine
