#pragma once

namespace engine {

class ComponentRegistry;
class Engine;

// Registers SceneLighting, Animation, ParticleEmitter, TrailRenderer and Glow with their fields
// (types already there are left alone).
void registerSceneEffectComponents(ComponentRegistry& registry);

// Teaches the engine's resources to load animation clips by path. Any backend (and headless
// runs) calls it before scenes load.
void registerSceneEffectLoaders(Engine& engine);

}  // namespace engine
