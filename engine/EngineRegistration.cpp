/*
 * Passes each call on to the registration functions of the engine's parts: component types go into
 * the registry given, while asset loaders go to one engine and come from render and animation
 * alone.
 */
#include "engine/EngineRegistration.h"

#include "engine/animation/AnimationAssets.h"
#include "engine/audio/AudioAssets.h"
#include "engine/effects/EffectComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderAssets.h"

namespace engine {

void registerEngineComponents(ComponentRegistry& registry) {
    registerRenderComponents(registry);
    registerEffectComponents(registry);
    registerAnimationComponents(registry);
    registerPhysicsComponents(registry);
    registerAudioComponents(registry);
}

void registerEngineAssetLoaders(Engine& engine) {
    registerRenderAssetLoaders(engine);
    registerAnimationLoaders(engine);
}

}  // namespace engine
