/*
 * Shows the player's discs and trophies on the same card panel as the shop, with nothing for sale.
 * Opening the room reads the counts of new items into the badges, fetches the disc list and
 * selects the disc tab, which sets the item count and draws the page. A tap on a card opens the
 * shared popup, whose only answer is the closing message registered in awake. Counts must be read
 * before a tab is selected, because selecting a tab resets its count in GameController.
 */
#include "menu/trophies/TrophyRoomMenuBehaviour.h"

#include "menu/framework/MenuCameraBehaviour.h"
#include "menu/framework/MenuInput.h"
#include "menu/gui/DynamicGUIElement.h"
#include "menu/widgets/PopupBehaviour.h"

#include "game/GameController.h"
#include "game/trophy/TrophyData.h"
#include "game/volisk/VoliskData.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/gui/GuiText.h"
#include "engine/gui/GuiTexture.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"

#include <optional>
#include <string>

namespace menu {

void TrophyRoomMenuBehaviour::registerFields(engine::FieldList<TrophyRoomMenuBehaviour>& f) {
    f.inherit<MenuBehaviour>();
    f.field("itemDialogToggleSound", &TrophyRoomMenuBehaviour::itemDialogToggleSound)
        .field("tabChangeSound", &TrophyRoomMenuBehaviour::tabChangeSound)
        .field("arrowButtonSound", &TrophyRoomMenuBehaviour::arrowButtonSound);
}

// Set up when the scene is made, like the shop, so that the room works on its first frame.
void TrophyRoomMenuBehaviour::awake() {
    // The message name must match the one showItemDialog gives to the popup. A data object missing
    // from the scene leaves its pointer null, which the later methods test for.
    MenuBehaviour::awake();
    onMessage("trophyDialogClose", &TrophyRoomMenuBehaviour::closeItemDialog);
    if (engine::SceneObject* o = engine().find("VoliskData")) voliskData = o->getComponent<game::VoliskData>();
    if (engine::SceneObject* o = engine().find("TrophyData")) trophyData = o->getComponent<game::TrophyData>();
    gui::DynamicGUIElement::updateUpwardsScaling(engine::Screen::size());
    build();
    cards.root()->setActive(false);
}

void TrophyRoomMenuBehaviour::build() {
    // The order of the tabs must match TrophyRoomTab, whose values are cast to and from the
    // panel's tab numbers.
    cards.buildHeader(engine(), "TrophyRoomPanel", {"VolisksTab", "VolisksTabText", "VOLISKS"},
                      {"TrophiesTab", "TrophiesTabText", "TROPHIES"});
    // The badges sit on the top right corner of their tab.
    const float x[2] = {CardPanel::TAB_X[0] + 56.0f / 480.0f, CardPanel::TAB_X[1] + 56.0f / 480.0f};
    // Positions are fractions of the screen: 12 on a height of 320 adds 0.0375, just as 56 on a
    // width of 480 adds about 0.117.
    const float y = CardPanel::TAB_Y + 12.0f / 320.0f;
    // A 20 by 20 rectangle starting at -10, -10 is centred on the anchor. The number shares that
    // anchor but has its own depth, 163 against 162, so it and the picture do not lie on the same
    // layer.
    volisksBadge = cards.makeTexture("VolisksBadge", {x[0], y, 162.0f}, {-10, -10, 20, 20}, "Textures/GUI/badge");
    trophiesBadge = cards.makeTexture("TrophiesBadge", {x[1], y, 162.0f}, {-10, -10, 20, 20}, "Textures/GUI/badge");
    volisksBadgeText = cards.makeText("VolisksBadgeText", {x[0], y, 163.0f}, 9, {1, 1, 1, 1}, "");
    trophiesBadgeText = cards.makeText("TrophiesBadgeText", {x[1], y, 163.0f}, 9, {1, 1, 1, 1}, "");
    cards.buildPage();
}

// The picture and its number are switched together, and a count of zero or less hides both.
void TrophyRoomMenuBehaviour::setRedDotBadge(engine::GuiTexture* badge, engine::GuiText* badgeText, int count) {
    badge->sceneObject().setActive(count > 0);
    badgeText->sceneObject().setActive(count > 0);
    badgeText->setText(std::to_string(count));
}

// Reads the picture's own active flag, so the answer does not depend on whether the panel above it
// is active.
bool TrophyRoomMenuBehaviour::isBadgeShown(TrophyRoomTab tab) const {
    return (tab == TrophyRoomTab::Volisks ? volisksBadge : trophiesBadge)->sceneObject().activeSelf();
}

// The order matters here. The badges take their counts first, because opening the disc tab resets
// the disc count. With 3 new discs the badge still reads 3 during this visit, since false is
// passed for clearing, but the next visit starts from the reset count.
void TrophyRoomMenuBehaviour::show() {
    if (!voliskData || !trophyData) engine::Log::error("TrophyRoom not initialized. Make sure at least the root object is not deactivated");
    cards.startShowing();
    state = TrophyRoomState::ShowingNextFrame;
    game::GameController& gc = game::GameController::getInstance();
    setRedDotBadge(volisksBadge, volisksBadgeText, voliskData ? gc.getNewVoliskCountForTrophyRoom(*voliskData) : 0);
    setRedDotBadge(trophiesBadge, trophiesBadgeText, gc.getNewTrophyCountForTrophyRoom());
    // Must come before the tab is opened, as setTab takes the number of discs from this list.
    if (voliskData) gc.getVolisksForTrophyRoom(*voliskData, volisks);
    setToVolisksTab(false);
}

// Closing the dialog sets the state to Idle, so Hiding is set afterwards.
void TrophyRoomMenuBehaviour::hide() {
    if (state == TrophyRoomState::ItemDialog) closeItemDialog();
    state = TrophyRoomState::Hiding;
}

void TrophyRoomMenuBehaviour::setToVolisksTab(bool clear) { setTab(TrophyRoomTab::Volisks, clear); }
void TrophyRoomMenuBehaviour::setToTrophiesTab(bool clear) { setTab(TrophyRoomTab::Trophies, clear); }

// Selecting a tab resets its count of new items in GameController in every case, while clearBadge
// decides only whether the badge on screen goes away now. The item count is passed to the panel
// before the page is drawn.
void TrophyRoomMenuBehaviour::setTab(TrophyRoomTab tab, bool clearBadge) {
    cards.selectTab(static_cast<int>(tab));
    cards.colourTabs();
    game::GameController& gc = game::GameController::getInstance();
    if (tab == TrophyRoomTab::Volisks) {
        gc.resetNewVoliskCountForTrophyRoom();
        if (clearBadge) setRedDotBadge(volisksBadge, volisksBadgeText, 0);
        totalItemCount = static_cast<int>(volisks.voliskIndexes.size());
    } else {
        gc.resetNewTrophyCountForTrophyRoom();
        if (clearBadge) setRedDotBadge(trophiesBadge, trophiesBadgeText, 0);
        totalItemCount = trophyData ? trophyData->getTrophyCount() : 0;
    }
    cards.setItemCount(totalItemCount);
    showPage(cards.page());
}

// Draws one page of the current tab. The same cards serve both tabs, so those past the end are
// cleared to remove what they held before.
void TrophyRoomMenuBehaviour::showPage(int page) {
    const game::GameController& gc = game::GameController::getInstance();
    const TrophyRoomTab tab = getCurrentTab();
    cards.fillPage(page, [&](ShopItem& card, int index) {
        if (index >= totalItemCount) {
            card.clear();
        } else if (tab == TrophyRoomTab::Volisks && voliskData) {
            // The two lists run in parallel: the same position gives the disc number in one and
            // whether it is unlocked in the other. The cost of -1 and the empty texts are there
            // because nothing is sold here; the last argument dims what the player does not have.
            const int disc = volisks.voliskIndexes[static_cast<std::size_t>(index)];
            const bool unlocked = volisks.voliskIsUnlocked[static_cast<std::size_t>(index)];
            card.init(index, voliskData->getVoliskName(disc), voliskData->getVoliskMenuTexture(disc), "", -1, "", false, !unlocked);
        } else if (trophyData) {
            // Trophies need no such list: the card's index is used directly as the trophy's index.
            const bool unlocked = gc.isTrophyUnlocked(*trophyData, index);
            card.init(index, trophyData->getTrophyName(index), trophyData->getTrophyTexture(index).shared(), "", -1, "", false,
                      !unlocked);
        }
    });
    cards.refreshArrows();
    // The dots are the camera's, so they are touched only while this room is its current menu.
    if (MenuCameraBehaviour* cam = camBehaviour(); cam && cam->getCurrentMenu() == this) cam->refreshPageDots();
}

void TrophyRoomMenuBehaviour::goToPage(int page) {
    if (cards.goTo(page)) {
        playSound(arrowButtonSound.shared());
        showPage(cards.page());
    }
}

int TrophyRoomMenuBehaviour::getPageDotsCount() const { return cards.pageDotsCount(); }

// Nothing changes unless there is a popup and the index lies within the current tab. The texts are
// gathered first, then the state is set and the popup shown.
void TrophyRoomMenuBehaviour::showItemDialog(int index) {
    MenuCameraBehaviour* cam = camBehaviour();
    PopupBehaviour* popup = cam ? cam->getPopup() : nullptr;
    if (!popup || index < 0 || index >= totalItemCount) return;
    std::string title, special, description;
    bool unlocked = false;
    const bool volisksShown = getCurrentTab() == TrophyRoomTab::Volisks;
    if (volisksShown && voliskData) {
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
    // A special text of "Fast" and a description of "Flies far." give "Fast. Flies far."; without
    // a special text the separator is left out too.
    std::string text = special.empty() ? description : special + ". " + description;
    if (!unlocked) text += volisksShown ? " Not in your collection yet." : " Not won yet.";
    // There is nothing to confirm, so the closing message takes the first place and the second
    // stays empty.
    popup->show(title, text, true, "", false, &sceneObject(), "trophyDialogClose", "");
}

// Works whether or not a dialog is open. Only the ItemDialog state is turned into Idle, so a call
// during the slide does not disturb it.
void TrophyRoomMenuBehaviour::closeItemDialog() {
    MenuCameraBehaviour* cam = camBehaviour();
    if (PopupBehaviour* popup = cam ? cam->getPopup() : nullptr) popup->hide();
    if (cam && cam->getState() == MenuCamState::Popup) cam->exitPopupState();
    if (state == TrophyRoomState::ItemDialog) state = TrophyRoomState::Idle;
}

// Back is swallowed while a dialog is open, which keeps the base menu from reacting beneath it.
bool TrophyRoomMenuBehaviour::onGenericButtonTapped(GenericMenuButton button) {
    if (state == TrophyRoomState::ItemDialog && button == GenericMenuButton::Back) return true;
    return MenuBehaviour::onGenericButtonTapped(button);
}

// Pages turn by swipe only in the Idle state; other gestures, and swipes at other times, go to the
// base class.
bool TrophyRoomMenuBehaviour::onGesture(Gesture gesture) {
    if (const std::optional<int> page = cards.swipeTarget(gesture); page && state == TrophyRoomState::Idle) {
        goToPage(*page);
        return true;
    }
    return MenuBehaviour::onGesture(gesture);
}

void TrophyRoomMenuBehaviour::handleTouch() {
    const CardPanel::Tap tap = cards.takeTap(MenuInput::firstTouch());
    switch (tap.kind) {
        case CardPanel::Tap::Kind::Tab:
            playSound(tabChangeSound.shared());
            // The player chose this tab by hand, so its badge is cleared, unlike the automatic
            // opening in show.
            setTab(static_cast<TrophyRoomTab>(tap.index), true);
            break;
        case CardPanel::Tap::Kind::LeftArrow: goToPage(cards.page() - 1); break;
        case CardPanel::Tap::Kind::RightArrow: goToPage(cards.page() + 1); break;
        case CardPanel::Tap::Kind::Card: showItemDialog(tap.index); break;
        case CardPanel::Tap::Kind::Nothing: break;
    }
}

// The panel is advanced first, and touches wait until it returns true. They are also ignored while
// the camera is in its popup state, so a tap meant for the popup does not open a card.
void TrophyRoomMenuBehaviour::update() {
    if (!cards.advance(state, engine().time().deltaTime())) return;
    MenuCameraBehaviour* cam = camBehaviour();
    if (cam && cam->getState() == MenuCamState::Popup) return;
    handleTouch();
}

}  // namespace menu
