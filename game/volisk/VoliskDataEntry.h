#pragma once

#include "game/volisk/VoliskReferenceId.h"

#include "engine/Asset.h"

#include <memory>
#include <string>

namespace engine {
class Texture;
}

namespace game {

// One disc of the catalogue.
struct VoliskDataEntry {
    std::string name;  // display name, also the name of the disc's scene objects
    VoliskReferenceId id = VoliskReferenceId::None;
    std::string specialText;
    std::string description;
    engine::MeshAsset mesh;
    engine::MeshAsset shadowMesh;  // optional variant for shadow copies
    engine::MaterialAsset material;
    int priceCategory = 0;  // index into the price and required-level tables
    std::string textureName;
    bool isNew = false;

    // "Textures/Volisks/" + textureName (+ "_big" on high-resolution screens), loaded on first
    // use and kept; a texture that fails to load is tried again on the next call.
    std::shared_ptr<engine::Texture> getTexture();
    // The flat menu picture: the same with "_2d" before the size suffix.
    std::shared_ptr<engine::Texture> getMenuTexture();

    std::shared_ptr<engine::Texture> texture;
    std::shared_ptr<engine::Texture> menuTexture;
};

}  // namespace game
