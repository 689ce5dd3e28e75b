/*
 * Builds one shop card from GUI textures and texts and reuses it for different items. The
 * constructor creates all the objects once and leaves the card hidden; init() fills it for an item
 * and shows it, and clear() hides it again. absoluteIndex is -1 while the card is empty, which
 * also keeps it from being hit. As the objects are reused, init() sets every part that varies,
 * including those it switches off.
 */
#include "menu/shop/ShopItem.h"

#include "menu/gui/DynamicGUIElement.h"
#include "menu/gui/Globals.h"

#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "engine/gui/GuiText.h"
#include "engine/gui/GuiTexture.h"
#include "engine/render/Texture.h"

namespace menu {

namespace {

glm::vec2 scaling() {
    const glm::vec3 s = gui::DynamicGUIElement::IPHONE4_UPWARDS_SCALING;
    return {s.x, s.y};
}

// insetRef holds x, y, width and height in reference pixels, so its first and third values scale
// with x and the others with y. The local scale is 0 in x and y, the size being given by the
// inset. An empty path leaves the texture unset, as for the picture that init() supplies.
engine::GuiTexture* texture(engine::Engine& e, engine::Transform& parent, const char* name, const glm::vec2& centre,
                            const glm::vec4& insetRef, int depth, const std::string& path) {
    engine::SceneObject& o = e.createObject(name, &parent);
    o.transform().setLocalPosition({centre.x, centre.y, static_cast<float>(depth)});
    o.transform().setLocalScale({0.0f, 0.0f, 1.0f});
    auto* t = o.addComponent<engine::GuiTexture>();
    const glm::vec2 s = scaling();
    t->setPixelInset({insetRef.x * s.x, insetRef.y * s.y, insetRef.z * s.x, insetRef.w * s.y});
    if (!path.empty()) t->setTexture(e.resources().load<engine::Texture>(path));
    return t;
}

engine::GuiText* text(engine::Engine& e, engine::Transform& parent, const char* name, const glm::vec2& at, int size,
                      const glm::vec4& colour, engine::TextAnchor anchor = engine::TextAnchor::MiddleCenter) {
    engine::SceneObject& o = e.createObject(name, &parent);
    o.transform().setLocalPosition({at.x, at.y, 0.0f});
    auto* t = o.addComponent<engine::GuiText>();
    // The scaled size is cut to a whole number: 10 at a y scale of 1.25 gives 12.
    t->setFontSize(static_cast<int>(static_cast<float>(size) * scaling().y));
    t->setFontStyle(engine::FontStyle::Bold);
    t->setAnchor(anchor);
    t->setAlignment(engine::TextAlignment::Center);
    t->setColor(colour);
    return t;
}

}  // namespace

// Offsets from the centre c are fractions of a 480 by 320 reference screen, while insets are in
// reference pixels. The layers are the card at depth, the picture and coin at depth + 1 and the
// texts at depth + 2.
ShopItem::ShopItem(engine::Engine& e, engine::Transform& parent, const glm::vec2& c, int depth) {
    root = &e.createObject("ShopItem", &parent);
    engine::Transform& r = root->transform();
    background = texture(e, r, "Card", c, {-WIDTH / 2, -HEIGHT / 2, WIDTH, HEIGHT}, depth, "Textures/GUI/panel");
    background->setBorder({38, 38, 38, 38});
    // Spans -14 to 40 vertically, above the centre for the most part, which leaves the lower card
    // to the title at -23 and the cost at -37.
    picture = texture(e, r, "Picture", c, {-27, -14, 54, 54}, depth + 1, "");
    const auto up = [&](float dy) { return glm::vec2(c.x, c.y + dy / 320.0f); };
    title = text(e, r, "Title", up(-23), 10, {0.1f, 0.2f, 0.45f, 1.0f});
    // The coin's inset runs from -44 to -30, so its middle is at -37, the figure used for the cost
    // text beside it.
    costIcon = texture(e, r, "CostIcon", {c.x - 20.0f / 480.0f, c.y}, {-7, -44, 14, 14}, depth + 1, "Textures/GUI/coin");
    // Anchored at its left edge, so a longer price grows away from the coin.
    costText = text(e, r, "Cost", {c.x - 9.0f / 480.0f, c.y - 37.0f / 320.0f}, 10, {0.55f, 0.35f, 0.0f, 1.0f},
                    engine::TextAnchor::MiddleLeft);
    lockedText = text(e, r, "Locked", up(-4), 10, {0.85f, 0.15f, 0.1f, 1.0f});
    newText = text(e, r, "New", {c.x + 44.0f / 480.0f, c.y + 40.0f / 320.0f}, 9, {0.9f, 0.1f, 0.1f, 1.0f});
    newText->setText("NEW!");
    // text() creates its objects at z 0; this lifts those with a GuiText above the textures, which
    // keep the depth they were given.
    for (engine::Transform* child : r.children()) {
        glm::vec3 p = child->localPosition();
        p.z = static_cast<float>(depth + 2);
        if (child->sceneObject().getComponent<engine::GuiText>()) child->setLocalPosition(p);
    }
    clear();
}

void ShopItem::init(int absoluteItemIndex, const std::string& titleText, std::shared_ptr<engine::Texture> tex,
                    const std::string& lockedOverlayText, int cost, const std::string& altCostText, bool showNew,
                    bool dimmed) {
    absoluteIndex = absoluteItemIndex;
    root->setActive(true);
    title->setText(titleText);
    // The cut works on the label's own text, so it has to follow setText(). It leaves 12 reference
    // pixels of the card's width free.
    gui::Globals::truncateSingleLineGuiText(*title, "...", (WIDTH - 12.0f) * scaling().x);
    picture->setTexture(std::move(tex));
    picture->setColor(dimmed ? glm::vec4(0.22f, 0.22f, 0.24f, 0.35f) : engine::GuiTexture::NEUTRAL_COLOR);
    // Asks the picture and not tex, which is empty after the move. Without a texture the object is
    // switched off.
    picture->sceneObject().setActive(picture->texture() != nullptr);
    lockedText->setText(lockedOverlayText);
    lockedText->sceneObject().setActive(!lockedOverlayText.empty());
    // A negative cost without a text of its own: an item that is not for sale (the trophy room).
    const bool priced = cost >= 0 || !altCostText.empty();
    // A cost of 250 with no alternative text shows "250" and the coin, and 0 likewise shows "0".
    // An alternative text replaces the number and hides the coin whatever the cost. A cost of -1
    // with no text hides both.
    costText->sceneObject().setActive(priced);
    costText->setText(altCostText.empty() ? std::to_string(cost) : altCostText);
    costIcon->sceneObject().setActive(priced && altCostText.empty());
    newText->sceneObject().setActive(showNew);
}

// The texts and picture keep their last contents until init() replaces them; only the index and
// the root change.
void ShopItem::clear() {
    absoluteIndex = -1;
    root->setActive(false);
}

// The index rules out an empty card, and activeInHierarchy also one whose parent is switched off.
// The whole card area counts, not just the picture.
bool ShopItem::hitTest(const glm::vec2& pos) const {
    return absoluteIndex >= 0 && root->activeInHierarchy() && gui::Globals::EnlargedHitTest(*background, pos, 1.0f, 1.0f);
}

// Reads the label itself and not the string given to init(), so a shortened title comes back
// shortened.
const std::string& ShopItem::titleText() const { return title->text(); }

}  // namespace menu
