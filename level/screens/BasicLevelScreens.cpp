/*
 * Builds its texts and pictures once on waking, then shows and hides them as the level controller
 * calls in. The controller is expected to call init before an attempt, which clears what the last
 * end screen left. Showing a result fills in the end texts, dims the scene and arms the tap check
 * in update, which asks the controller to reload the level. Sizes are worked out from the screen
 * height at creation and are not recomputed later.
 */
#include "level/screens/BasicLevelScreens.h"

#include "level/controller/GameSceneController.h"

#include "game/catalogue/Medal.h"
#include "menu/gui/Globals.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/gui/GuiText.h"
#include "engine/gui/GuiTexture.h"
#include "engine/gui/TextAnchor.h"
#include "engine/input/Touch.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>

namespace level {

namespace {

constexpr glm::vec4 TEXT_COLOR{1.0f, 0.97f, 0.85f, 1.0f};
constexpr glm::vec4 SHADOW_COLOR{0.05f, 0.08f, 0.15f, 0.75f};
// The texts were sized for a screen 640 pixels high and grow or shrink with it.
constexpr float REFERENCE_HEIGHT = 640.0f;

// A single opaque white pixel, stretched over the screen, leaves the colour of the dimming to the
// tint set on the picture.
std::shared_ptr<engine::Texture> whiteTexture() {
    auto texture = std::make_shared<engine::Texture>("BasicLevelScreens/white", 1, 1);
    texture->setPixels({255, 255, 255, 255});
    return texture;
}

// The text getters return references, so their fallback has to outlive the call.
const std::string EMPTY;

}  // namespace

void BasicLevelScreens::awake() {
    const float icon = scaled(56.0f);
    makeIcon("StarIcon", "Textures/GUI/star", 0.02f, 0.93f, icon, 20, false);
    // The count starts just right of the icon: at a height of 640 the offset is 56 + 8 = 64
    // pixels, at 1280 it is 128.
    stars_ = makeText("StarCount", 0.02f, 0.93f, 40, engine::TextAnchor::MiddleLeft, 20, {icon + scaled(8.0f), 0.0f});
    medalIcon_ = makeIcon("MedalIcon", "Textures/GUI/medal_gold", 0.5f, 0.8f, scaled(150.0f), 41, true);
    // The gold picture is a placeholder; a result with a medal loads its own picture before this
    // is shown.
    medalIcon_->sceneObject().setActive(false);
    hint_ = makeText("ThrowHint", 0.5f, 0.12f, 30, engine::TextAnchor::MiddleCenter, 20);
    header_ = makeText("EndHeader", 0.5f, 0.58f, 64, engine::TextAnchor::MiddleCenter, 40);
    details_ = makeText("EndDetails", 0.5f, 0.45f, 30, engine::TextAnchor::MiddleCenter, 40);
    prompt_ = makeText("EndPrompt", 0.5f, 0.28f, 28, engine::TextAnchor::MiddleCenter, 40);
    setText(hint_, "Press on the disc and flick it forwards");
    setText(prompt_, "Tap to fly again");

    engine::SceneObject& dim = engine().createObject("EndDim");
    // Depth 30 lies between the play texts at 20 and the end texts at 40, so the dimming covers
    // the star count but not the result.
    dim.transform().setPosition({0.5f, 0.5f, 30.0f});
    dim.transform().setLocalScale({1.0f, 1.0f, 1.0f});
    dim_ = dim.addComponent<engine::GuiTexture>();
    dim_->setTexture(whiteTexture());
    dim_->setColor({0.0f, 0.0f, 0.0f, 0.0f});
    dim.setActive(false);

    if (auto* controller = sceneObject().getComponent<GameSceneController>()) {
        // Handed over last, because init uses the pictures and texts without checking them and so
        // needs them all built.
        controller->setScreens(this);
    } else {
        engine::Log::error("BasicLevelScreens belongs on the object of the GameSceneController; no screens are shown");
    }
}

void BasicLevelScreens::onDestroy() {
    // Leaves the controller without a pointer to a destroyed component.
    if (auto* controller = sceneObject().getComponent<GameSceneController>()) controller->setScreens(nullptr);
}

BasicLevelScreens::ShadowedText BasicLevelScreens::makeText(const std::string& name, float x, float y, int fontSize,
                                                           engine::TextAnchor anchor, int depth,
                                                           const glm::vec2& pixelOffset) {
    ShadowedText t;
    auto make = [&](const std::string& objectName, const glm::vec4& color, float z, const glm::vec2& offset) {
        engine::SceneObject& object = engine().createObject(objectName);
        object.transform().setPosition({x, y, z});
        auto* text = object.addComponent<engine::GuiText>();
        text->setFontSize(scaledFontSize(fontSize));
        text->setFontStyle(engine::FontStyle::Bold);
        text->setAnchor(anchor);
        text->setAlignment(engine::TextAlignment::Center);
        text->setColor(color);
        text->setPixelOffset(offset);
        return text;
    };
    // The shadow's shift in pixels grows with the screen: 2 at a height of 640, 3 at 960, and at
    // least 1 on very small screens.
    const float drop = std::max(1.0f, std::round(static_cast<float>(engine::Screen::height()) / 320.0f));
    // The shadow sits one depth step below its text, so callers should leave the depth above the
    // one they pass free for the text itself.
    t.shadow = make(name + "Shadow", SHADOW_COLOR, static_cast<float>(depth), pixelOffset + glm::vec2(drop, -drop));
    t.text = make(name, TEXT_COLOR, static_cast<float>(depth) + 1.0f, pixelOffset);
    return t;
}

engine::GuiTexture* BasicLevelScreens::makeIcon(const std::string& name, const std::string& texture, float x, float y,
                                                float size, int depth, bool centred) {
    engine::SceneObject& object = engine().createObject(name);
    object.transform().setPosition({x, y, static_cast<float>(depth)});
    // With no scale of its own, the picture gets its size from the pixel inset set below, so it
    // stays square on screens of any shape.
    object.transform().setLocalScale({0.0f, 0.0f, 1.0f});
    auto* picture = object.addComponent<engine::GuiTexture>();
    picture->setTexture(engine().resources().load<engine::Texture>(texture));
    picture->setColor(engine::GuiTexture::NEUTRAL_COLOR);
    // Centred on the position vertically, and across it too when asked (else its left edge).
    picture->setPixelInset({centred ? -size * 0.5f : 0.0f, -size * 0.5f, size, size});
    return picture;
}

// 56 pixels become 84 on a screen 960 high. A height of 0 counts as 1.
float BasicLevelScreens::scaled(float pixels) const {
    return pixels * static_cast<float>(std::max(engine::Screen::height(), 1)) / REFERENCE_HEIGHT;
}

int BasicLevelScreens::scaledFontSize(int size) const {
    const float scale = static_cast<float>(std::max(engine::Screen::height(), 1)) / REFERENCE_HEIGHT;
    // The floor of 10 keeps small texts legible: size 30 gives 15 at a height of 320, but at 200
    // it would round to 9 and becomes 10.
    return std::max(10, static_cast<int>(std::lround(static_cast<float>(size) * scale)));
}

void BasicLevelScreens::setText(ShadowedText& t, const std::string& text) {
    t.text->setText(text);
    t.shadow->setText(text);
}

void BasicLevelScreens::show(ShadowedText& t, bool shown) {
    t.text->sceneObject().setActive(shown);
    t.shadow->sceneObject().setActive(shown);
}

bool BasicLevelScreens::medalShown() const { return medalIcon_ && medalIcon_->sceneObject().activeSelf(); }

const std::string& BasicLevelScreens::headerText() const { return header_.text ? header_.text->text() : EMPTY; }
const std::string& BasicLevelScreens::detailsText() const { return details_.text ? details_.text->text() : EMPTY; }

// Hides the end screen and the hint and resets the count. The header and details keep their old
// strings, so their getters still return the last result.
void BasicLevelScreens::init() {
    endShown_ = false;
    show(header_, false);
    show(details_, false);
    show(prompt_, false);
    show(hint_, false);
    dim_->sceneObject().setActive(false);
    medalIcon_->sceneObject().setActive(false);
    setStarCount(0);
}

// The hint is the one start text here, so a first attempt and a retry look the same.
void BasicLevelScreens::showLevelStart(bool throwTextOnly) {
    (void)throwTextOnly;
    show(hint_, true);
}

void BasicLevelScreens::hideLevelStart() { show(hint_, false); }

void BasicLevelScreens::setStarCount(int stars) { setText(stars_, std::to_string(stars)); }

void BasicLevelScreens::showLevelComplete(const LevelResult& result) {
    setText(header_, result.header);
    std::string details;
    // Without a medal the icon is left as it is, so it relies on init having hidden it.
    if (result.medal != game::Medal::None) {
        details = std::string(game::medalName(result.medal)) + " medal   ";
        std::string name(game::medalName(result.medal));
        // Picture names are in lower case, so a medal named "Gold" loads "medal_gold". The
        // unsigned char matters because tolower is undefined for negative values.
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        medalIcon_->setTexture(engine().resources().load<engine::Texture>("Textures/GUI/medal_" + name));
        medalIcon_->sceneObject().setActive(true);
    }
    details += "Stars " + std::to_string(result.stars) + "   Coins +" + std::to_string(result.coinsEarned) + "   XP +" +
               std::to_string(result.xpAwarded);
    setText(details_, details);
    show(header_, true);
    show(details_, true);
    show(prompt_, true);
    show(hint_, false);
    // Even a full fade darkens the scene by half: an amount of 0.8 gives an alpha of 0.4, and 0
    // leaves the picture switched off.
    const float dim = std::clamp(result.fadeAmount, 0.0f, 1.0f) * 0.5f;
    dim_->setColor({0.0f, 0.0f, 0.0f, dim});
    dim_->sceneObject().setActive(dim > 0.0f);
    endShown_ = true;
    // Forgets a tap begun on an earlier end screen, so the next one needs a fresh press.
    tapBegan_ = false;
    // Unscaled time lets the tap delay run out even if the game is slowed or paused.
    endShownAt_ = engine().time().unscaledTime();
}

void BasicLevelScreens::update() {
    // Touches are not read during the delay, so a press that starts in it is not remembered. With
    // the screen shown at 10.0 seconds, a press at 10.5 released at 10.9 does nothing, while one
    // begun at 10.8 counts.
    if (!endShown_ || engine().time().unscaledTime() - endShownAt_ < TAP_DELAY) return;
    const engine::Touch* touch = gui::Globals::getFirstTouch();
    if (touch == nullptr) return;
    // Only a tap on this screen counts: a finger still held from steering is not one.
    if (touch->phase == engine::TouchPhase::Began) tapBegan_ = true;
    if (touch->phase != engine::TouchPhase::Ended || !tapBegan_) return;
    // Cleared before the reload so that one tap cannot ask for it twice.
    endShown_ = false;
    if (auto* controller = sceneObject().getComponent<GameSceneController>()) controller->reloadLevel();
}

}  // namespace level
