/*
 * Hooks animation into the engine: the component under its scene name, and a clip loader that
 * keeps its own copy of the data folder.
 */
#include "engine/animation/AnimationAssets.h"

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/animation/Animation.h"

namespace engine {

void registerAnimationComponents(ComponentRegistry& registry) { registry.add<Animation>("Animation"); }

void registerAnimationLoaders(Engine& engine) {
    const DataFolder folder = engine.dataFolder();
    engine.resources().setLoader<AnimationClip>(
        [folder](const std::string& path) { return loadAnimationClip(folder, path); });
}

}  // namespace engine
