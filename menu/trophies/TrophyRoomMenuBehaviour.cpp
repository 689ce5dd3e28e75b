#include "menu/trophies/TrophyRoomMenuBehaviour.h"

#include "menu/framework/MenuCameraBehaviour.h"
#include "menu/framework/MenuInput.h"
#include "menu/gui/DynamicGUIElement.h"
#include "menu/gui/Globals.h"
#include "menu/widgets/PopupBehaviour.h"

#include "game/GameController.h"
#include "game/trophy/TrophyData.h"
#include "game/volisk/VoliskData.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/gui/GuiText.h"
#include "engine/gui/GuiTexture.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"

#include <algorithm>

namespace menu {

namespace {

constexpr int PAGE_SIZE = TrophyRoomMenuBehaviour::COLUMNS * TrophyRoomMenuBehaviour::ROWS;

}  // namespace

void TrophyRoomMenuBehaviour::registerFields(engine::FieldList<TrophyRoomMenuBehaviour>& f) {
    f.inherit<MenuBehaviour>();
    f.field("itemDialogToggleSound", &TrophyRoomMenuBehaviour::itemDialogToggleSound)
        .field("tabChangeSound", &TrophyRoomMenuBehaviour::tabChangeSound)
        .field("arrowButtonSound", &TrophyRoomMenuBehaviour::arrowButtonSound);
}

// Set up when the scene is made, like the shop, so that the room works on its first frame.
void TrophyRoomMenuBehaviour::awake() {
    MenuBehaviour::awake();
    onMessage("trophyDialogClose", &TrophyRoomMenuBehaviour::closeItemDialog);
    if (engine::SceneObject* o = engine().find("VoliskData")) voliskData = o->getComponent<game::VoliskData>();
    if (engine::SceneObject* o = engine().find("TrophyData")) trophyData = o->getComponent<game::TrophyData>();
    pageControl.SetPageSize(1.0f);
    gui::DynamicGUIElement::updateUpwardsScaling(engine::Screen::size());
    build();
    panel->setActive(false);
}

void TrophyRoomMenuBehaviour::build() {
    engine::Engine& e = engine();
    // A root object: GUI elements are placed by their world position.
    panel = &e.createObject("TrophyRoomPanel");
    slide.attach(panel);
    engine::Transform& p = panel->transform();
    const glm::vec2 s{gui::DynamicGUIElement::IPHONE4_UPWARDS_SCALING.x, gui::DynamicGUIElement::IPHONE4_UPWARDS_SCALING.y};
    auto makeTexture = [&](const char* name, glm::vec3 at, glm::vec4 insetRef, const std::string& path, bool fullScreen = false) {
        engine::SceneObject& o = e.createObject(name, &p);
        o.transform().setLocalPosition(at);
        o.transform().setLocalScale(fullScreen ? glm::vec3(1.0f) : glm::vec3(0.0f, 0.0f, 1.0f));
        auto* t = o.addComponent<engine::GuiTexture>();
        t->setPixelInset({insetRef.x * s.x, insetRef.y * s.y, insetRef.z * s.x, insetRef.w * s.y});
        t->setTexture(e.resources().load<engine::Texture>(path));
        return t;
    };
    auto makeText = [&](const char* name, glm::vec3 at, int size, glm::vec4 colour, const char* text) {
        engine::SceneObject& o = e.createObject(name, &p);
        o.transform().setLocalPosition(at);
        auto* t = o.addComponent<engine::GuiText>();
        t->setFontSize(static_cast<int>(static_cast<float>(size) * s.y));
        t->setFontStyle(engine::FontStyle::Bold);
        t->setAnchor(engine::TextAnchor::MiddleCenter);
        t->setAlignment(engine::TextAlignment::Center);
        t->setColor(colour);
        t->setText(text);
        return t;
    };
    makeTexture("Dim", {0.5f, 0.5f, 150.0f}, {0, 0, 0, 0}, "Textures/GUI/white", true)->setColor({0.05f, 0.1f, 0.2f, 0.22f});
    const float left = 0.5f - 70.0f / 480.0f, right = 0.5f + 70.0f / 480.0f;
    volisksTab = makeTexture("VolisksTab", {left, 0.76f, 160.0f}, {-60, -14, 120, 28}, "Textures/GUI/button_wide");
    trophiesTab = makeTexture("TrophiesTab", {right, 0.76f, 160.0f}, {-60, -14, 120, 28}, "Textures/GUI/button_wide");
    makeText("VolisksTabText", {left, 0.76f, 161.0f}, 12, {1, 1, 1, 1}, "VOLISKS");
    makeText("TrophiesTabText", {right, 0.76f, 161.0f}, 12, {1, 1, 1, 1}, "TROPHIES");
    volisksBadge = makeTexture("VolisksBadge", {left + 56.0f / 480.0f, 0.76f + 12.0f / 320.0f, 162.0f}, {-10, -10, 20, 20}, "Textures/GUI/badge");
    trophiesBadge = makeTexture("TrophiesBadge", {right + 56.0f / 480.0f, 0.76f + 12.0f / 320.0f, 162.0f}, {-10, -10, 20, 20}, "Textures/GUI/badge");
    volisksBadgeText = makeText("VolisksBadgeText", {left + 56.0f / 480.0f, 0.76f + 12.0f / 320.0f, 163.0f}, 9, {1, 1, 1, 1}, "");
    trophiesBadgeText = makeText("TrophiesBadgeText", {right + 56.0f / 480.0f, 0.76f + 12.0f / 320.0f, 163.0f}, 9, {1, 1, 1, 1}, "");
    leftArrow = makeTexture("LeftArrow", {0.0f, 0.42f, 161.0f}, {8, -20, 40, 40}, "Textures/GUI/button_left");
    rightArrow = makeTexture("RightArrow", {1.0f, 0.42f, 161.0f}, {-48, -20, 40, 40}, "Textures/GUI/button_right");
    for (int row = 0; row < ROWS; ++row) {
        for (int column = 0; column < COLUMNS; ++column) {
            const glm::vec2 centre{0.5f + static_cast<float>(column - 1) * 140.0f / 480.0f,
                                   0.54f - static_cast<float>(row) * 106.0f / 320.0f};
            pageItems.push_back(std::make_unique<ShopItem>(e, p, centre, 170));
        }
    }
}

void TrophyRoomMenuBehaviour::setRedDotBadge(engine::GuiTexture* badge, engine::GuiText* badgeText, int count) {
    badge->sceneObject().setActive(count > 0);
    badgeText->sceneObject().setActive(count > 0);
    badgeText->setText(std::to_string(count));
}

bool TrophyRoomMenuBehaviour::isBadgeShown(TrophyRoomTab tab) const {
    return (tab == TrophyRoomTab::Volisks ? volisksBadge : trophiesBadge)->sceneObject().activeSelf();
}

void TrophyRoomMenuBehaviour::show() {
    if (!voliskData || !trophyData) engine::Log::error("TrophyRoom not initialized. Make sure at least the root object is not deactivated");
    slide.startShowing();
    state = TrophyRoomState::ShowingNextFrame;
    game::GameController& gc = game::GameController::getInstance();
    setRedDotBadge(volisksBadge, volisksBadgeText, voliskData ? gc.getNewVoliskCountForTrophyRoom(*voliskData) : 0);
    setRedDotBadge(trophiesBadge, trophiesBadgeText, gc.getNewTrophyCountForTrophyRoom());
    if (voliskData) gc.getVolisksForTrophyRoom(*voliskData, volisks);
    setToVolisksTab(false);
}

void TrophyRoomMenuBehaviour::hide() {
    if (state == TrophyRoomState::ItemDialog) closeItemDialog();
    state = TrophyRoomState::Hiding;
}

void TrophyRoomMenuBehaviour::setToVolisksTab(bool clear) { setTab(TrophyRoomTab::Volisks, clear); }
void TrophyRoomMenuBehaviour::setToTrophiesTab(bool clear) { setTab(TrophyRoomTab::Trophies, clear); }

void TrophyRoomMenuBehaviour::setTab(TrophyRoomTab tab, bool clearBadge) {
    currentTab = tab;
    game::GameController& gc = game::GameController::getInstance();
    const glm::vec4 active{0.5f, 0.5f, 0.5f, 0.5f}, inactive{0.25f, 0.28f, 0.32f, 0.5f};
    volisksTab->setColor(tab == TrophyRoomTab::Volisks ? active : inactive);
    trophiesTab->setColor(tab == TrophyRoomTab::Trophies ? active : inactive);
    if (tab == TrophyRoomTab::Volisks) {
        gc.resetNewVoliskCountForTrophyRoom();
        if (clearBadge) setRedDotBadge(volisksBadge, volisksBadgeText, 0);
        totalItemCount = static_cast<int>(volisks.voliskIndexes.size());
    } else {
        gc.resetNewTrophyCountForTrophyRoom();
        if (clearBadge) setRedDotBadge(trophiesBadge, trophiesBadgeText, 0);
        totalItemCount = trophyData ? trophyData->getTrophyCount() : 0;
    }
    pageControl.SetPageCount(std::max(1, (totalItemCount + PAGE_SIZE - 1) / PAGE_SIZE));
    pageControl.GoTo(tabCurrentPage[static_cast<int>(tab)], false);
    showPage(pageControl.GetCurrentPage());
}

void TrophyRoomMenuBehaviour::showPage(int page) {
    tabCurrentPage[static_cast<int>(currentTab)] = page;
    const game::GameController& gc = game::GameController::getInstance();
    for (std::size_t slot = 0; slot < pageItems.size(); ++slot) {
        const int index = page * PAGE_SIZE + static_cast<int>(slot);
        if (index >= totalItemCount) {
            pageItems[slot]->clear();
        } else if (currentTab == TrophyRoomTab::Volisks && voliskData) {
            const int disc = volisks.voliskIndexes[static_cast<std::size_t>(index)];
            const bool unlocked = volisks.voliskIsUnlocked[static_cast<std::size_t>(index)];
            pageItems[slot]->init(index, voliskData->getVoliskName(disc), voliskData->getVoliskMenuTexture(disc), "", -1, "",
                                  false, !unlocked);
        } else if (trophyData) {
            const bool unlocked = gc.isTrophyUnlocked(*trophyData, index);
            pageItems[slot]->init(index, trophyData->getTrophyName(index), trophyData->getTrophyTexture(index).shared(), "", -1,
                                  "", false, !unlocked);
        }
    }
    leftArrow->sceneObject().setActive(page > 0);
    rightArrow->sceneObject().setActive(page < pageControl.GetPageCount() - 1);
    if (MenuCameraBehaviour* cam = camBehaviour(); cam && cam->getCurrentMenu() == this) cam->refreshPageDots();
}

void TrophyRoomMenuBehaviour::goToPage(int page) {
    if (pageControl.GoTo(page, true)) {
        playSound(arrowButtonSound.shared());
        showPage(pageControl.GetCurrentPage());
    }
}

int TrophyRoomMenuBehaviour::getPageDotsCount() const {
    return pageControl.GetPageCount() > 1 ? pageControl.GetPageCount() : 0;
}

void TrophyRoomMenuBehaviour::showItemDialog(int index) {
    MenuCameraBehaviour* cam = camBehaviour();
    PopupBehaviour* popup = cam ? cam->getPopup() : nullptr;
    if (!popup || index < 0 || index >= totalItemCount) return;
    std::string title, special, description;
    bool unlocked = false;
    if (currentTab == TrophyRoomTab::Volisks && voliskData) {
        const int disc = volisks.voliskIndexes[static_cast<std::size_t>(index)];
        title = voliskData->getVoliskName(disc);
        special = voliskData->getVoliskSpecialText(disc);
        description = voliskData->getVoliskDescription(disc);
        unlocked = volisks.voliskIsUnlocked[static_cast<std::size_t>(index)];
    } else if (trophyData) {
        title = trophyData->getTrophyName(index);
        special = trophyData->getTrophySpecialText(index);
        description = trophyData->getTrophyDescription(index);
        unlocked = game::GameController::getInstance().isTrophyUnlocked(*trophyData, index);
    }
    playSound(itemDialogToggleSound.shared());
    state = TrophyRoomState::ItemDialog;
    cam->enterPopupState();
    std::string text = special.empty() ? description : special + ". " + description;
    if (!unlocked) text += currentTab == TrophyRoomTab::Volisks ? " Not in your collection yet." : " Not won yet.";
    popup->show(title, text, true, "", false, &sceneObject(), "trophyDialogClose", "");
}

void TrophyRoomMenuBehaviour::closeItemDialog() {
    MenuCameraBehaviour* cam = camBehaviour();
    if (PopupBehaviour* popup = cam ? cam->getPopup() : nullptr) popup->hide();
    if (cam && cam->getState() == MenuCamState::Popup) cam->exitPopupState();
    if (state == TrophyRoomState::ItemDialog) state = TrophyRoomState::Idle;
}

bool TrophyRoomMenuBehaviour::onGenericButtonTapped(GenericMenuButton button) {
    if (state == TrophyRoomState::ItemDialog && button == GenericMenuButton::Back) return true;
    return MenuBehaviour::onGenericButtonTapped(button);
}

bool TrophyRoomMenuBehaviour::onGesture(Gesture gesture) {
    if (state == TrophyRoomState::Idle && (gesture == Gesture::SwipeLeft || gesture == Gesture::SwipeRight)) {
        goToPage(pageControl.GetCurrentPage() + (gesture == Gesture::SwipeLeft ? 1 : -1));
        return true;
    }
    return MenuBehaviour::onGesture(gesture);
}

void TrophyRoomMenuBehaviour::handleTouch() {
    const engine::Touch* touch = MenuInput::firstTouch();
    if (!touch) return;
    if (touch->phase == engine::TouchPhase::Began) {
        touchStartPos = touch->position;
        return;
    }
    if (touch->phase != engine::TouchPhase::Ended) return;
    const glm::vec2 end = touch->position;
    auto on = [&](engine::GuiTexture* t, float scale) {
        return t && t->sceneObject().activeInHierarchy() && gui::Globals::EnlargedHitTest(*t, touchStartPos, scale, scale) &&
               gui::Globals::EnlargedHitTest(*t, end, scale, scale);
    };
    if (currentTab == TrophyRoomTab::Volisks && on(trophiesTab, 1.0f)) {
        playSound(tabChangeSound.shared());
        setToTrophiesTab(true);
    } else if (currentTab == TrophyRoomTab::Trophies && on(volisksTab, 1.0f)) {
        playSound(tabChangeSound.shared());
        setToVolisksTab(true);
    } else if (on(leftArrow, 1.8f)) {
        goToPage(pageControl.GetCurrentPage() - 1);
    } else if (on(rightArrow, 1.8f)) {
        goToPage(pageControl.GetCurrentPage() + 1);
    } else {
        for (const auto& item : pageItems) {
            if (item->hitTest(touchStartPos) && item->hitTest(end)) {
                showItemDialog(item->getAbsoluteIndex());
                break;
            }
        }
    }
    touchStartPos = glm::vec2(-1.0e9f);
}

void TrophyRoomMenuBehaviour::update() {
    const float dt = engine().time().deltaTime();
    switch (state) {
        case TrophyRoomState::ShowingNextFrame: state = TrophyRoomState::Showing; break;
        case TrophyRoomState::Showing:
        case TrophyRoomState::Hiding:
            if (slide.step(state == TrophyRoomState::Showing, dt) && state == TrophyRoomState::Showing) {
                state = TrophyRoomState::Idle;
            }
            break;
        case TrophyRoomState::Idle: {
            MenuCameraBehaviour* cam = camBehaviour();
            if (cam && cam->getState() == MenuCamState::Popup) break;
            handleTouch();
            break;
        }
        case TrophyRoomState::ItemDialog: break;
    }
}

}  // namespace menu
