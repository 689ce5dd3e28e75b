#pragma once

namespace engine {

class ComponentRegistry;
class Engine;

// Teaches the engine's resources to load textures (placeholder when missing), materials and
// fonts by path. Every render backend calls it when it is attached, before scenes load.
void registerRenderAssetLoaders(Engine& engine);

// Registers Camera, MeshFilter, MeshRenderer, GuiText, GuiTexture and Text3D with their fields.
void registerRenderComponents(ComponentRegistry& registry);

}  // namespace engine
