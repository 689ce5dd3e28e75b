#pragma once

namespace engine {

class ComponentRegistry;
class Engine;

// Teaches the engine's resources to load textures (placeholder when missing), materials and
// fonts by path. Part of registerEngineAssetLoaders.
void registerRenderAssetLoaders(Engine& engine);

// Registers Camera, MeshFilter, MeshRenderer, GuiText, GuiTexture, Text3D and SceneLighting with
// their fields. Part of registerEngineComponents.
void registerRenderComponents(ComponentRegistry& registry);

}  // namespace engine
