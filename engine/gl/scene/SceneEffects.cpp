/*
 * Hooks the scene effects into the engine: one function registers the component types by name, the
 * other sets the loader for animation clips.
 */
#include "engine/gl/scene/SceneEffects.h"

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/gl/scene/Animation.h"
#include "engine/gl/scene/Glow.h"
#include "engine/gl/scene/ParticleEmitter.h"
#include "engine/gl/scene/SceneLighting.h"
#include "engine/gl/scene/TrailRenderer.h"

namespace engine {

void registerSceneEffectComponents(ComponentRegistry& registry) {
    // SceneLighting stands for the whole group: if it is registered, none of the others is added.
    if (registry.find("SceneLighting") != nullptr) return;
    registry.add<SceneLighting>("SceneLighting");
    registry.add<Animation>("Animation");
    registry.add<ParticleEmitter>("ParticleEmitter");
    registry.add<TrailRenderer>("TrailRenderer");
    registry.add<Glow>("Glow");
}

void registerSceneEffectLoaders(Engine& engine) {
    // The loader keeps its own copy of the folder and holds no reference to the engine.
    const DataFolder folder = engine.dataFolder();
    engine.resources().setLoader<AnimationClip>(
        [folder](const std::string& path) { return loadAnimationClip(folder, path); });
}

}  // namespace engine
