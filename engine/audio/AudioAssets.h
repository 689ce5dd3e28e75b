#pragma once

namespace engine {

class ComponentRegistry;
class Engine;

// Teaches the engine's resources to load sound clips by path. Every audio backend does this
// when it is made, before scenes load.
void registerAudioAssets(Engine& engine);
// Registers AudioSource and AudioListener with their fields. Part of registerEngineComponents:
// the program registers components, no backend does.
void registerAudioComponents(ComponentRegistry& registry);

}  // namespace engine
