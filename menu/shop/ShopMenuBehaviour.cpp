/*
 * Runs the shop as a small state machine around a card panel. Being shown takes a snapshot of the
 * purchasable discs and opens a tab, which sets the item count and fills the page by turning each
 * index into an ItemView. That same view decides what a card displays, which popup a tap opens and
 * what the popup's button does, so the three agree. The popup answers through messages registered
 * in awake, and itemDialogAbsoluteItemIndex remembers which item it was about. After a purchase
 * the snapshot is taken again and the page redrawn. The build step has to come before anything
 * that opens a tab.
 */
#include "menu/shop/ShopMenuBehaviour.h"

#include "menu/framework/MenuCameraBehaviour.h"
#include "menu/framework/MenuInput.h"
#include "menu/gui/DynamicGUIElement.h"
#include "menu/volisks/VoliskSelectBehaviour.h"
#include "menu/widgets/PopupBehaviour.h"

#include "game/GameController.h"
#include "game/upgrade/UpgradeData.h"
#include "game/volisk/VoliskData.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/gui/GuiText.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "services/wallpaper/WallpaperSaver.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>

namespace menu {

void ShopMenuBehaviour::registerFields(engine::FieldList<ShopMenuBehaviour>& f) {
    f.inherit<MenuBehaviour>();
    f.field("itemDialogToggleSound", &ShopMenuBehaviour::itemDialogToggleSound)
        .field("itemBuySound", &ShopMenuBehaviour::itemBuySound)
        .field("tabChangeSound", &ShopMenuBehaviour::tabChangeSound)
        .field("arrowButtonSound", &ShopMenuBehaviour::arrowButtonSound);
}

// Everything is set up here, when the scene is made, so that a shop the camera shows at once
// (back from a level that asked for it) is ready on its first frame.
void ShopMenuBehaviour::awake() {
    // The two messages are the names showItemDialog hands to the popup, so both places must use
    // the same strings. Either data object may be missing from the scene; its pointer then stays
    // null and the matching tab is treated as empty.
    MenuBehaviour::awake();
    onMessage("shopDialogBuy", &ShopMenuBehaviour::itemDialogOkTapped);
    onMessage("shopDialogClose", &ShopMenuBehaviour::closeItemDialog);
    if (engine::SceneObject* o = engine().find("VoliskData")) voliskData = o->getComponent<game::VoliskData>();
    if (engine::SceneObject* o = engine().find("UpgradeData")) upgradeData = o->getComponent<game::UpgradeData>();
    gui::DynamicGUIElement::updateUpwardsScaling(engine::Screen::size());
    build();
    cards.root()->setActive(false);
}

void ShopMenuBehaviour::build() {
    // The tab order must match the ShopTab values, because setTab and handleTouch convert between
    // the enum and the panel's tab number by a plain cast.
    cards.buildHeader(engine(), "ShopPanel", {"VolisksTab", "VolisksTabText", "VOLISKS"},
                      {"UpgradesTab", "UpgradesTabText", "UPGRADES"});
    // The text starts empty and is filled by refreshTabs, which uses the pointer without a null
    // check.
    centerMessage = cards.makeText("CenterMessage", {0.5f, 0.42f, 161.0f}, 18, {1, 1, 1, 1}, "");
    cards.buildPage();
}

// The request lasts for one opening: show uses it and drops the flag, so the opening after that
// starts on the discs again.
void ShopMenuBehaviour::setOneTimeTabToOpen(ShopTab tab) {
    hasOneTimeTabToOpen = true;
    oneTimeTabToOpen = tab;
}

// The disc list has to be filled before setTab, which takes the item count of the disc tab from
// its size. Missing data is logged but does not stop the shop from opening.
void ShopMenuBehaviour::show() {
    if (!voliskData || !upgradeData) engine::Log::error("Shop not initialized. Make sure at least the root object is not deactivated");
    cards.startShowing();
    state = ShopState::ShowingNextFrame;
    lockedVoliskIndexes = voliskData ? game::GameController::getInstance().getPurchasableVoliskIndexes(*voliskData) : std::vector<int>{};
    const ShopTab tab = hasOneTimeTabToOpen ? oneTimeTabToOpen : ShopTab::Volisks;
    hasOneTimeTabToOpen = false;
    setTab(tab);
}

// The dialog is closed first because closeItemDialog leaves the state at Idle; setting Hiding
// afterwards makes it the final state.
void ShopMenuBehaviour::hide() {
    if (state == ShopState::ItemDialog) closeItemDialog();
    state = ShopState::Hiding;
}

void ShopMenuBehaviour::setToVolisksTab() { setTab(ShopTab::Volisks); }
void ShopMenuBehaviour::setToUpgradesTab() { setTab(ShopTab::Upgrades); }

// The tab is selected before anything else because describe and refreshTabs ask the panel which
// tab is current. The count must also be set before showPage, since describe rejects indexes at or
// above it.
void ShopMenuBehaviour::setTab(ShopTab tab) {
    cards.selectTab(static_cast<int>(tab));
    totalItemCount = tab == ShopTab::Volisks ? static_cast<int>(lockedVoliskIndexes.size())
                                             : (upgradeData ? upgradeData->getUpgradeCount() : 0);
    cards.setItemCount(totalItemCount);
    refreshTabs();
    showPage(cards.page());
}

// Only an empty disc tab gets the message. In every other case the text is set back to empty,
// which removes what an earlier tab left there.
void ShopMenuBehaviour::refreshTabs() {
    cards.colourTabs();
    centerMessage->setText(getCurrentTab() == ShopTab::Volisks && totalItemCount == 0 ? CENTER_MSG_NO_ITEMS : "");
    cards.refreshArrows();
}

// Fills a fresh view for one item of the current tab and returns false when there is none. Fields
// that do not apply keep their defaults, so callers pass a newly made ItemView. The buyable flag
// means the item is on offer to this player; whether the balance covers it is checked by the
// callers.
bool ShopMenuBehaviour::describe(int index, ItemView& view) {
    game::GameController& gc = game::GameController::getInstance();
    if (index < 0 || index >= totalItemCount) return false;
    if (getCurrentTab() == ShopTab::Volisks) {
        if (!voliskData) return false;
        // On this tab the index is a position in the snapshot, not a disc number. With a snapshot
        // of 4, 7, 9, index 1 means disc 7.
        const int disc = lockedVoliskIndexes[static_cast<std::size_t>(index)];
        view.title = voliskData->getVoliskName(disc);
        view.description = voliskData->getVoliskSpecialText(disc) + ". " + voliskData->getVoliskDescription(disc);
        view.texture = voliskData->getVoliskMenuTexture(disc);
        view.cost = voliskData->getVoliskUnlockCost(disc);
        view.isNew = gc.shouldShowNewItemOverlaysInShop() && voliskData->isVoliskNew(disc);
        const int level = voliskData->getVoliskRequiredLevel(disc);
        // Ownership is tested before the level, so an owned disc reads as owned even when the
        // player's level is below the required one.
        if (gc.isVoliskUnlocked(*voliskData, disc)) {
            view.altCostText = "OWNED";
        } else if (gc.getPlayerLevel() < level) {
            view.lockedText = "LEVEL " + std::to_string(level);
        } else {
            view.buyable = true;
        }
        return true;
    }
    if (!upgradeData) return false;
    // Level 0 is "not bought"; the cost of a level is what buying it takes.
    const int levels = upgradeData->getUpgradeLevelCount(index);
    // The upper bound is kept at 0 or more because std::clamp needs its low bound not to exceed
    // the high one; an upgrade with no levels would otherwise give -1.
    const int level = std::clamp(gc.getUpgradeCurrentLevel(*upgradeData, index), 0, std::max(levels - 1, 0));
    view.title = upgradeData->getUpgradeName(index);
    view.description = upgradeData->getUpgradeDescription(index);
    view.texture = upgradeData->getUpgradeTexture(index, level).shared();
    view.isWallpaper = upgradeData->isUpgradeWallpaper(index);
    // With 3 levels the valid ones are 0, 1 and 2. At level 0 the price shown is that of level 1,
    // at level 1 that of level 2, and at level 2 nothing is left to buy.
    if (level < levels - 1) {
        view.isNew = gc.shouldShowNewItemOverlaysInShop() && upgradeData->isUpgradeNew(index);
        view.cost = upgradeData->getUpgradeCost(index, level + 1);
        view.buyable = true;
    } else if (view.isWallpaper || upgradeData->isUpgradeBuyAll(index)) {
        view.altCostText = "Purchased";
        view.saveable = view.isWallpaper && Zanvo::Plugins::WallpaperSaver::IsAvailable();
    } else {
        view.altCostText = "Fully Upgraded";
    }
    return true;
}

// Fills the panel's cards from describe. Positions past the end of the list are cleared, so a card
// does not keep the item of the previous page. The page dots belong to the camera and are
// refreshed only while this is its current menu.
void ShopMenuBehaviour::showPage(int page) {
    cards.fillPage(page, [this](ShopItem& card, int index) {
        ItemView view;
        if (describe(index, view)) {
            card.init(index, view.title, view.texture, view.lockedText, view.cost, view.altCostText, view.isNew);
        } else {
            card.clear();
        }
    });
    refreshTabs();
    if (MenuCameraBehaviour* cam = camBehaviour(); cam && cam->getCurrentMenu() == this) cam->refreshPageDots();
}

// The sound and the redraw depend on the panel accepting the page, so a refused one changes
// nothing.
void ShopMenuBehaviour::goToPage(int page) {
    if (cards.goTo(page)) {
        playSound(arrowButtonSound.shared());
        showPage(cards.page());
    }
}

int ShopMenuBehaviour::getPageDotsCount() const { return cards.pageDotsCount(); }

// The popup and the item are both checked before any state changes, so a tap that cannot be served
// leaves the shop as it was. The stored index is what itemDialogOkTapped later acts on.
void ShopMenuBehaviour::showItemDialog(int absoluteItemIndex) {
    ItemView view;
    MenuCameraBehaviour* cam = camBehaviour();
    PopupBehaviour* popup = cam ? cam->getPopup() : nullptr;
    if (!popup || !describe(absoluteItemIndex, view)) return;
    playSound(itemDialogToggleSound.shared());
    itemDialogAbsoluteItemIndex = absoluteItemIndex;
    state = ShopState::ItemDialog;
    cam->enterPopupState();
    const game::GameController& gc = game::GameController::getInstance();
    std::string text = view.description;
    // A price of 50 against a balance of 49 gives "You need 1 more Star Coin."; a balance of 30
    // gives "20 more Star Coins." There is no buy button then, so the first message is the closing
    // one.
    if (view.buyable && gc.getPlayerAccountBalance() < view.cost) {
        const int missing = view.cost - gc.getPlayerAccountBalance();
        text += " You need " + std::to_string(missing) + (missing == 1 ? " more Star Coin." : " more Star Coins.");
        popup->show(view.title, text, true, "", false, &sceneObject(), "shopDialogClose", "");
    } else if (view.buyable) {
        popup->show(view.title, text, true, "BUY " + std::to_string(view.cost), true, &sceneObject(), "shopDialogBuy", "shopDialogClose");
    } else if (view.saveable) {
        // Saving sends the same message as buying. The handler tells them apart by describing the
        // item again and looking at saveable.
        popup->show(view.title, text, true, SAVE_WALLPAPER_BUTTON, true, &sceneObject(), "shopDialogBuy", "shopDialogClose");
    } else {
        if (!view.lockedText.empty()) text += " Reach " + view.lockedText + " to buy it.";
        // This compares with the label that describe sets, so the two strings must be changed
        // together. It is reached only when the wallpaper is owned but saving is not available.
        if (view.isWallpaper && view.altCostText == "Purchased") text += " Pictures cannot be saved on this device.";
        popup->show(view.title, text, true, "", false, &sceneObject(), "shopDialogClose", "");
    }
}

// Handles the popup's confirming button for both buying and saving. The item is described again
// instead of trusting what the dialog showed, so the price, ownership and balance are those of
// this moment.
void ShopMenuBehaviour::itemDialogOkTapped() {
    ItemView view;
    game::GameController& gc = game::GameController::getInstance();
    const int index = itemDialogAbsoluteItemIndex;
    const bool described = describe(index, view);
    if (described && view.saveable) {
        // Returning here leaves the dialog to saveWallpaper, which either closes it or replaces
        // its text.
        saveWallpaper(index);
        return;
    }
    // The outcome of a purchase is read from the balance: 120 before and 90 after counts as
    // bought, while an unchanged 120 does not. This choice decides the sound and whether the lists
    // are refreshed.
    const int before = gc.getPlayerAccountBalance();
    if (described && view.buyable && before >= view.cost) {
        if (getCurrentTab() == ShopTab::Volisks && voliskData) {
            gc.buyVolisk(*voliskData, lockedVoliskIndexes[static_cast<std::size_t>(index)]);
        } else if (getCurrentTab() == ShopTab::Upgrades && upgradeData && voliskData) {
            gc.buyUpgrade(*upgradeData, index, *voliskData);
        }
    }
    const bool bought = gc.getPlayerAccountBalance() != before;
    playSound(bought ? itemBuySound.shared() : itemDialogToggleSound.shared());
    if (MenuCameraBehaviour* cam = camBehaviour()) {
        if (cam->getState() == MenuCamState::Popup) cam->exitPopupState();
        cam->updateStatsBox();
    }
    // A bought disc may leave the purchasable list, which shifts the positions after it. The
    // snapshot must therefore be renewed before setTab counts and draws the items. Upgrade indexes
    // are not taken from this list, so they stay the same.
    if (bought) {
        if (VoliskSelectBehaviour* carousel = VoliskSelectBehaviour::current()) carousel->updateVolisks();
        if (voliskData) lockedVoliskIndexes = gc.getPurchasableVoliskIndexes(*voliskData);
    }
    // The dialog's state is reset before the page is redrawn and before a wallpaper's dialog may
    // be opened again, since that sets both the state and the index anew.
    state = ShopState::Idle;
    itemDialogAbsoluteItemIndex = -1;
    // The page is read before setTab, so the player can be brought back to it once the tab has
    // been reloaded.
    const int page = cards.page();
    setTab(getCurrentTab());
    goToPage(page);
    // A bought wallpaper is offered for saving straight away.
    if (bought && view.isWallpaper) showItemDialog(index);
}

// Called only for an item that describe marked as saveable, which guarantees that upgradeData is
// set. A name such as "sunset" becomes "sunset.png", while "sunset.jpg" is left alone.
void ShopMenuBehaviour::saveWallpaper(int index) {
    std::string name = upgradeData->getWallpaperFilename(index);
    // The catalogue names the picture without its extension, as it names textures.
    if (std::filesystem::path(name).extension().empty()) name += ".png";
    std::string reason;
    const std::optional<std::filesystem::path> file = engine().dataFolder().resolve(std::string(WALLPAPER_FOLDER) + name, reason);
    if (!file) engine::Log::error("The wallpaper " + name + " is not in the game's data: " + reason);
    // The path is tested first, so the album is not tried when the file was not found. Both
    // failures end in the same dialog below.
    if (file && Zanvo::Plugins::WallpaperSaver::PutInAlbum(file->string())) {
        closeItemDialog();
        return;
    }
    // The purchase stays; the dialog stays open on the failure so the player knows, and the
    // wallpaper can be saved again from its card.
    MenuCameraBehaviour* cam = camBehaviour();
    // The state remains ItemDialog while the popup's content is replaced. The new dialog has only
    // the closing message, so it ends in closeItemDialog like the others.
    if (PopupBehaviour* popup = cam ? cam->getPopup() : nullptr) {
        playSound(itemDialogToggleSound.shared());
        popup->show(WALLPAPER_SAVE_FAILED_HEADER, WALLPAPER_SAVE_FAILED_TEXT, true, "", false, &sceneObject(), "shopDialogClose", "");
    } else {
        closeItemDialog();
    }
}

// Can be called in any state. The popup and the camera are handled independently of the shop's own
// state, and the sound is played only when a dialog was really open.
void ShopMenuBehaviour::closeItemDialog() {
    MenuCameraBehaviour* cam = camBehaviour();
    if (PopupBehaviour* popup = cam ? cam->getPopup() : nullptr) popup->hide();
    if (cam && cam->getState() == MenuCamState::Popup) cam->exitPopupState();
    if (state == ShopState::ItemDialog) {
        playSound(itemDialogToggleSound.shared());
        state = ShopState::Idle;
    }
    itemDialogAbsoluteItemIndex = -1;
}

// While the dialog is open, Back is reported as handled without doing anything, so the base menu
// does not act on it.
bool ShopMenuBehaviour::onGenericButtonTapped(GenericMenuButton button) {
    if (state == ShopState::ItemDialog && button == GenericMenuButton::Back) return true;
    return MenuBehaviour::onGenericButtonTapped(button);
}

// A swipe turns the page only in the Idle state. During the slide or with a dialog open, it goes
// to the base class instead.
bool ShopMenuBehaviour::onGesture(Gesture gesture) {
    if (const std::optional<int> page = cards.swipeTarget(gesture); page && state == ShopState::Idle) {
        goToPage(*page);
        return true;
    }
    return MenuBehaviour::onGesture(gesture);
}

// The meaning of tap.index depends on the kind: a tab number for a tab, an absolute item index for
// a card.
void ShopMenuBehaviour::handleTouch() {
    const CardPanel::Tap tap = cards.takeTap(MenuInput::firstTouch());
    switch (tap.kind) {
        case CardPanel::Tap::Kind::Tab:
            playSound(tabChangeSound.shared());
            setTab(static_cast<ShopTab>(tap.index));
            break;
        case CardPanel::Tap::Kind::LeftArrow: goToPage(cards.page() - 1); break;
        case CardPanel::Tap::Kind::RightArrow: goToPage(cards.page() + 1); break;
        case CardPanel::Tap::Kind::Card: showItemDialog(tap.index); break;
        case CardPanel::Tap::Kind::Nothing: break;
    }
}

// Touches are read only after the panel's advance returns true. The camera's popup state is
// checked as well as the shop's own, because the popup is shared and a tap on it must not also
// reach a card beneath.
void ShopMenuBehaviour::update() {
    if (!cards.advance(state, engine().time().deltaTime())) return;
    MenuCameraBehaviour* cam = camBehaviour();
    if (cam && cam->getState() == MenuCamState::Popup) return;
    handleTouch();
}

}  // namespace menu
