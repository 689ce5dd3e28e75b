#pragma once

namespace engine {

class ComponentRegistry;
class Engine;

// Registers Animation with its fields. Part of registerEngineComponents.
void registerAnimationComponents(ComponentRegistry& registry);

// Teaches the engine's resources to load animation clips by path. Part of
// registerEngineAssetLoaders.
void registerAnimationLoaders(Engine& engine);

}  // namespace engine
