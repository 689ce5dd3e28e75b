#include "game/volisk/VoliskDataEntry.h"

#include "engine/Engine.h"
#include "engine/render/Texture.h"
#include "menu/gui/Globals.h"

namespace game {

namespace {

// A stand-in for a missing file is shown but not kept, so the real one is found once it is there.
std::shared_ptr<engine::Texture> loadVoliskTexture(const std::string& path, std::shared_ptr<engine::Texture>& kept) {
    if (kept) return kept;
    engine::Engine* engine = engine::Engine::currentOrNull();
    if (!engine) return nullptr;
    std::shared_ptr<engine::Texture> texture = engine->resources().load<engine::Texture>(path);
    if (texture && !texture->isPlaceholder()) kept = texture;
    return texture;
}

std::string sizeSuffix() { return gui::Globals::isHighResScreenType() ? "_big" : ""; }

}  // namespace

std::shared_ptr<engine::Texture> VoliskDataEntry::getTexture() {
    return loadVoliskTexture("Textures/Volisks/" + textureName + sizeSuffix(), texture);
}

std::shared_ptr<engine::Texture> VoliskDataEntry::getMenuTexture() {
    return loadVoliskTexture("Textures/Volisks/" + textureName + "_2d" + sizeSuffix(), menuTexture);
}

}  // namespace game
