/*
 * Builds the panel's objects and turns touches into a choice for the owner to act on. buildHeader
 * must come first, since it stores the engine, the screen scale and the root that makeTexture,
 * makeText and buildPage use. When the tab changes, selectTab has to precede setItemCount and
 * fillPage, because both work on the shown tab's remembered page. takeTap and swipeTarget leave
 * the page as it is; goTo moves it, and fillPage then has to refill the cards.
 */
#include "menu/widgets/CardPanel.h"

#include "menu/gui/DynamicGUIElement.h"
#include "menu/gui/Globals.h"

#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/gui/GuiText.h"
#include "engine/gui/GuiTexture.h"
#include "engine/input/Touch.h"
#include "engine/render/Texture.h"

#include <algorithm>

namespace menu {

namespace {

const glm::vec4 ACTIVE_TAB{0.5f, 0.5f, 0.5f, 0.5f};
const glm::vec4 INACTIVE_TAB{0.25f, 0.28f, 0.32f, 0.5f};
// Far off the screen, so a touch whose beginning was not seen fails the hit tests on its start.
const glm::vec2 NO_TOUCH{-1.0e9f};

}  // namespace

CardPanel::CardPanel() = default;
CardPanel::~CardPanel() = default;

void CardPanel::buildHeader(engine::Engine& engine, const char* rootName, const TabLabel& left, const TabLabel& right) {
    engine_ = &engine;
    pageControl.SetPageSize(1.0f);
    scale = {gui::DynamicGUIElement::IPHONE4_UPWARDS_SCALING.x, gui::DynamicGUIElement::IPHONE4_UPWARDS_SCALING.y};
    panel = &engine.createObject(rootName);
    slide.attach(panel);
    makeTexture("Dim", {0.5f, 0.5f, 150.0f}, {0, 0, 0, 0}, "Textures/GUI/white", true)->setColor({0.05f, 0.1f, 0.2f, 0.22f});
    const TabLabel* labels[TAB_COUNT] = {&left, &right};
    for (int tab = 0; tab < TAB_COUNT; ++tab) {
        tabs[tab] = makeTexture(labels[tab]->buttonName, {TAB_X[tab], TAB_Y, 160.0f}, {-60, -14, 120, 28}, "Textures/GUI/button_wide");
    }
    for (int tab = 0; tab < TAB_COUNT; ++tab) {
        makeText(labels[tab]->textName, {TAB_X[tab], TAB_Y, 161.0f}, 12, {1, 1, 1, 1}, labels[tab]->text);
    }
}

void CardPanel::buildPage() {
    leftArrow = makeTexture("LeftArrow", {0.0f, 0.42f, 161.0f}, {8, -20, 40, 40}, "Textures/GUI/button_left");
    rightArrow = makeTexture("RightArrow", {1.0f, 0.42f, 161.0f}, {-48, -20, 40, 40}, "Textures/GUI/button_right");
    // Slots go row by row, so slot 4 is the middle card of the lower row. Centres are fractions of
    // a 480 by 320 screen: x is about 0.208, 0.5 and 0.792, and y is 0.54 and about 0.209.
    for (int row = 0; row < ROWS; ++row) {
        for (int column = 0; column < COLUMNS; ++column) {
            const glm::vec2 centre{0.5f + static_cast<float>(column - 1) * 140.0f / 480.0f,
                                   0.54f - static_cast<float>(row) * 106.0f / 320.0f};
            slots.push_back(std::make_unique<ShopItem>(*engine_, panel->transform(), centre, 170));
        }
    }
}

engine::GuiTexture* CardPanel::makeTexture(const char* name, glm::vec3 at, glm::vec4 insetRef, const std::string& path,
                                           bool fullScreen) {
    engine::SceneObject& o = engine_->createObject(name, &panel->transform());
    o.transform().setLocalPosition(at);
    // A scale of 0 in x and y leaves the size to the inset alone: {-60, -14, 120, 28} is a 120 by
    // 28 picture centred on its position.
    o.transform().setLocalScale(fullScreen ? glm::vec3(1.0f) : glm::vec3(0.0f, 0.0f, 1.0f));
    auto* t = o.addComponent<engine::GuiTexture>();
    t->setPixelInset({insetRef.x * scale.x, insetRef.y * scale.y, insetRef.z * scale.x, insetRef.w * scale.y});
    t->setTexture(engine_->resources().load<engine::Texture>(path));
    return t;
}

engine::GuiText* CardPanel::makeText(const char* name, glm::vec3 at, int size, glm::vec4 colour, const std::string& text) {
    engine::SceneObject& o = engine_->createObject(name, &panel->transform());
    o.transform().setLocalPosition(at);
    auto* t = o.addComponent<engine::GuiText>();
    t->setFontSize(static_cast<int>(static_cast<float>(size) * scale.y));
    t->setFontStyle(engine::FontStyle::Bold);
    t->setAnchor(engine::TextAnchor::MiddleCenter);
    t->setAlignment(engine::TextAlignment::Center);
    t->setColor(colour);
    t->setText(text);
    return t;
}

// Rounds up to whole pages and keeps at least one: 13 items give 18 / 6 = 3, while 0 items give 5
// / 6 = 0, raised to 1.
void CardPanel::setItemCount(int count) {
    pageControl.SetPageCount(std::max(1, (count + PAGE_SIZE - 1) / PAGE_SIZE));
    pageControl.GoTo(tabPage[shownTab], false);
}

void CardPanel::colourTabs() {
    for (int tab = 0; tab < TAB_COUNT; ++tab) tabs[tab]->setColor(tab == shownTab ? ACTIVE_TAB : INACTIVE_TAB);
}

// With a single page both arrows are switched off, which also keeps takeTap from matching them.
void CardPanel::refreshArrows() {
    leftArrow->sceneObject().setActive(page() > 0);
    rightArrow->sceneObject().setActive(page() < pageCount() - 1);
}

// fill is called for cards past the last item too: page 2 covers indexes 12 to 17 whatever the
// count, so it must cope with an index that has no item.
void CardPanel::fillPage(int page, const std::function<void(ShopItem& card, int index)>& fill) {
    tabPage[shownTab] = page;
    for (std::size_t slot = 0; slot < slots.size(); ++slot) fill(*slots[slot], page * PAGE_SIZE + static_cast<int>(slot));
}

// The target is not checked against the range: it can be -1 on the first page or pageCount() on
// the last.
std::optional<int> CardPanel::swipeTarget(Gesture gesture) const {
    if (gesture == Gesture::SwipeLeft) return page() + 1;
    if (gesture == Gesture::SwipeRight) return page() - 1;
    return std::nullopt;
}

CardPanel::Tap CardPanel::takeTap(const engine::Touch* touch) {
    if (!touch) return {};
    if (touch->phase == engine::TouchPhase::Began) {
        touchStartPos = touch->position;
        return {};
    }
    if (touch->phase != engine::TouchPhase::Ended) return {};
    const glm::vec2 start = touchStartPos, end = touch->position;
    // Cleared so that an end whose beginning was not fed in cannot pair with the start of an older
    // touch.
    touchStartPos = NO_TOUCH;
    auto on = [&](engine::GuiTexture* t, float enlarge) {
        return t && t->sceneObject().activeInHierarchy() && gui::Globals::EnlargedHitTest(*t, start, enlarge, enlarge) &&
               gui::Globals::EnlargedHitTest(*t, end, enlarge, enlarge);
    };
    for (int tab = 0; tab < TAB_COUNT; ++tab) {
        if (tab != shownTab && on(tabs[tab], 1.0f)) return {Tap::Kind::Tab, tab};
    }
    // The arrows are small: they take a touch a little way off them.
    if (on(leftArrow, 1.8f)) return {Tap::Kind::LeftArrow, -1};
    if (on(rightArrow, 1.8f)) return {Tap::Kind::RightArrow, -1};
    // Cards are tested last, so an arrow wins wherever its enlarged area overlaps one.
    for (const auto& card : slots) {
        if (card->hitTest(start) && card->hitTest(end)) return {Tap::Kind::Card, card->getAbsoluteIndex()};
    }
    return {};
}

}  // namespace menu
