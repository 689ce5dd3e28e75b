#pragma once

namespace engine {

class ComponentRegistry;
class Engine;

// Teaches the engine's resources to load sound clips by path and registers AudioSource and
// AudioListener with their fields (unless they are there already). Every audio backend does
// this when it is made, before scenes load.
void registerAudioAssets(Engine& engine);
void registerAudioComponents(ComponentRegistry& registry);

}  // namespace engine
