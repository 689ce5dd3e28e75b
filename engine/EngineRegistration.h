#pragma once

namespace engine {

class ComponentRegistry;
class Engine;

// The engine's own component types with their fields: render (cameras, meshes, GUI elements,
// 3D text, scene lighting), effects, animation, physics and audio. The program calls it once,
// before scenes load, through the one function that also registers the game's layers; tests
// call it (or that function) on their registry the same way. No backend registers components.
void registerEngineComponents(ComponentRegistry& registry);

// Teaches the engine's resources to load textures, materials, meshes, fonts and animation
// clips by path. Once per engine, before scenes load. Sound clips are the audio backend's.
void registerEngineAssetLoaders(Engine& engine);

}  // namespace engine
