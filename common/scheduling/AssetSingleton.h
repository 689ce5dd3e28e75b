#pragma once

#include "common/scheduling/SchedulingLog.h"
#include "common/scheduling/TypeName.h"

#include <functional>
#include <memory>
#include <string>

namespace Zanvo::Common {

// Base of a settings asset with one instance: T derives from AssetSingleton<T> and is default
// constructible. instance loads, once, the packaged resource whose path is the type's name,
// through the loader that the owner installed; without one (or without such a resource) it
// makes a default instance. Main thread only.
template <class T>
class AssetSingleton {
public:
    using Loader = std::function<std::unique_ptr<T>(const std::string& path)>;

    static T& instance() {
        auto& cached = Cached();
        if (!cached) {
            const std::string name = ShortTypeName(typeid(T));
            if (auto& loader = ResourceLoader()) {
                cached = loader(name);
            }
            if (!cached) {
                SchedulingLog::Warning("No instance of " + name + " found, using default values");
                cached = std::make_unique<T>();
                static_cast<AssetSingleton&>(*cached).OnCreate();
            }
        }
        return *cached;
    }

    static void SetResourceLoader(Loader loader) { ResourceLoader() = std::move(loader); }
    // Forgets the instance; the next use loads again.
    static void Unload() { Cached().reset(); }

    virtual ~AssetSingleton() = default;

protected:
    AssetSingleton() = default;
    virtual void OnCreate() {}

private:
    static std::unique_ptr<T>& Cached() {
        static std::unique_ptr<T> cached;
        return cached;
    }
    static Loader& ResourceLoader() {
        static Loader loader;
        return loader;
    }
};

}  // namespace Zanvo::Common
