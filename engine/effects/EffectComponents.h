#pragma once

namespace engine {

class ComponentRegistry;

// Registers ParticleEmitter, TrailRenderer and Glow with their fields (types already there are
// left alone). Part of registerEngineComponents.
void registerEffectComponents(ComponentRegistry& registry);

}  // namespace engine
