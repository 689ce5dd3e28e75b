/*
 * Connects the render types to the engine by two separate routes. One function gives the resources
 * a loading function for each asset type, which runs when a path is asked for; the other enters
 * the component types in a registry under their names.
 */
#include "engine/render/RenderAssets.h"

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/gui/GuiText.h"
#include "engine/gui/GuiTexture.h"
#include "engine/gui/Text3D.h"
#include "engine/render/Camera.h"
#include "engine/render/MaterialLoader.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ObjMeshLoader.h"
#include "engine/render/SceneLighting.h"
#include "engine/render/TextureLoader.h"
#include "engine/text/Font.h"

namespace engine {

void registerRenderAssetLoaders(Engine& engine) {
    Resources& resources = engine.resources();
    auto textures = std::make_shared<TextureLoader>(engine.dataFolder());
    // The lambda shares ownership of the loader, which keeps it alive after this function returns.
    // The mesh loader below depends on this to remember which paths it has logged.
    resources.setLoader<Texture>([textures](const std::string& path) { return textures->load(path); });
    // A material's texture goes through the resources too, so it is kept once like any other.
    auto materials = std::make_shared<MaterialLoader>(
        engine.dataFolder(), [&resources](const std::string& path) { return resources.load<Texture>(path); });
    // This loader holds a reference to the resources it is installed in, so it must not be used
    // after they are gone.
    resources.setLoader<Material>([materials](const std::string& path) { return materials->load(path); });
    auto meshes = std::make_shared<ObjMeshLoader>(engine.dataFolder());
    resources.setLoader<Mesh>([meshes](const std::string& path) { return meshes->load(path); });
    // Every font is drawn with a DejaVu face, so any path names a font.
    resources.setLoader<Font>([](const std::string& path) { return std::make_shared<Font>(path); });
}

void registerRenderComponents(ComponentRegistry& registry) {
    registry.add<Camera>("Camera");
    registry.add<MeshFilter>("MeshFilter");
    registry.add<MeshRenderer>("MeshRenderer");
    registry.add<GuiText>("GuiText");
    registry.add<GuiTexture>("GuiTexture");
    registry.add<Text3D>("Text3D");
    registry.add<SceneLighting>("SceneLighting");
}

}  // namespace engine
