#pragma once

#include <glm/vec2.hpp>

#include <memory>
#include <string>

namespace engine {
class Engine;
class GuiText;
class GuiTexture;
class SceneObject;
class Texture;
class Transform;
}  // namespace engine

namespace menu {

// One card of the shop's (and the trophy room's) grid: picture, name, price with the coin, and a line over the picture
// when the item cannot be had yet. Made in code under the shop's object and reused page by page.
class ShopItem {
public:
    // Reference-screen pixels, grown with the screen like every GUI element.
    static constexpr float WIDTH = 128.0f;
    static constexpr float HEIGHT = 100.0f;

    ShopItem(engine::Engine& engine, engine::Transform& parent, const glm::vec2& centre, int depth);

    void init(int absoluteItemIndex, const std::string& title, std::shared_ptr<engine::Texture> texture,
              const std::string& lockedOverlayText, int cost, const std::string& altCostText, bool showNewItemOverlay,
              bool dimmed = false);
    void clear();
    bool hitTest(const glm::vec2& pos) const;
    int getAbsoluteIndex() const { return absoluteIndex; }
    const std::string& titleText() const;

private:
    engine::SceneObject* root = nullptr;
    engine::GuiTexture* background = nullptr;
    engine::GuiTexture* picture = nullptr;
    engine::GuiText* title = nullptr;
    engine::GuiText* costText = nullptr;
    engine::GuiTexture* costIcon = nullptr;
    engine::GuiText* lockedText = nullptr;
    engine::GuiText* newText = nullptr;
    int absoluteIndex = -1;
};

}  // namespace menu
