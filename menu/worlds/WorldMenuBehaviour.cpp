/*
 * Runs one world's sign: it reads the lock state from the GameController, sends taps, swipes and
 * buttons to the neighbouring menus, and opens the popup that explains or sells the unlock.
 * updateWorldUnlocked caches the lock, coin and level flags; levelMenuClicked picks a popup by
 * them, and the popup's handlers read the same flags later to know what was offered. Popups answer
 * by message name to this sign's object, so awake has to register both handlers first. A popup
 * opened here puts the camera into its popup state, and the handler that gets the answer takes it
 * out again.
 */
#include "menu/worlds/WorldMenuBehaviour.h"

#include "menu/framework/MenuCameraBehaviour.h"
#include "menu/gui/Globals.h"
#include "menu/shop/ShopMenuBehaviour.h"
#include "menu/widgets/PopupBehaviour.h"
#include "menu/worlds/LevelSelectMenuBehaviour.h"
#include "menu/worlds/SignPose.h"

#include "game/GameController.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/audio/SoundClip.h"
#include "engine/gui/Text3D.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "services/analytics/FlurryData.h"

namespace menu {

// The strings are the names the members are registered under. The lock flags and the camera pose
// are left out because they are worked out at run time.
void WorldMenuBehaviour::registerFields(engine::FieldList<WorldMenuBehaviour>& f) {
    f.inherit<MenuBehaviour>();
    f.field("worldIndex", &WorldMenuBehaviour::worldIndex)
        .field("worldNameText", &WorldMenuBehaviour::worldNameText)
        .field("costText", &WorldMenuBehaviour::costText)
        .field("levelText", &WorldMenuBehaviour::levelText)
        .field("superStarIcon", &WorldMenuBehaviour::superStarIcon)
        .field("lockIcon", &WorldMenuBehaviour::lockIcon)
        .field("worldPicture", &WorldMenuBehaviour::worldPicture)
        .field("pictureTextureName", &WorldMenuBehaviour::pictureTextureName)
        .field("popupHeader", &WorldMenuBehaviour::popupHeader)
        .field("popupMessage", &WorldMenuBehaviour::popupMessage)
        .field("popupShowOnceId", &WorldMenuBehaviour::popupShowOnceId)
        .field("prevWorldMenu", &WorldMenuBehaviour::prevWorldMenu)
        .field("nextWorldMenu", &WorldMenuBehaviour::nextWorldMenu)
        .field("levelSelectMenu", &WorldMenuBehaviour::levelSelectMenu)
        .field("levelSelectCollider", &WorldMenuBehaviour::levelSelectCollider)
        .field("nextWorldButtonSound", &WorldMenuBehaviour::nextWorldButtonSound)
        .field("prevWorldButtonSound", &WorldMenuBehaviour::prevWorldButtonSound)
        .field("homeButtonSound", &WorldMenuBehaviour::homeButtonSound)
        .field("nextWorldGestureSound", &WorldMenuBehaviour::nextWorldGestureSound)
        .field("prevWorldGestureSound", &WorldMenuBehaviour::prevWorldGestureSound)
        .field("levelLockedButtonSound", &WorldMenuBehaviour::levelLockedButtonSound)
        .field("levelUnlockedButtonSound", &WorldMenuBehaviour::levelUnlockedButtonSound)
        .field("levelUnlockedGestureSound", &WorldMenuBehaviour::levelUnlockedGestureSound)
        .field("popupCloseSound", &WorldMenuBehaviour::popupCloseSound)
        .field("popupBuyWorldSound", &WorldMenuBehaviour::popupBuyWorldSound);
}

void WorldMenuBehaviour::awake() {
    MenuBehaviour::awake();
    // These names must match the strings given to popup->show below, or the answer finds no
    // handler and the camera stays in its popup state.
    onMessage("worldPopupDidTapOk", &WorldMenuBehaviour::worldPopupDidTapOk);
    onMessage("worldPopupDidClose", &WorldMenuBehaviour::worldPopupDidClose);
    const std::string where = " (world menu '" + sceneObject().name() + "')";
    // One missing neighbour is normal at either end of the row, so only a sign with none at all is
    // reported. These checks log and go on, which is why later code tests the pointers again.
    if (!prevWorldMenu && !nextWorldMenu) engine::Log::error("Not connected to any other world menues" + where);
    if (!levelSelectMenu) engine::Log::error("No level select menu assigned" + where);
    if (!levelSelectCollider) engine::Log::error("No level select trigger collider assigned" + where);
    const game::GameController& gc = game::GameController::getInstance();
    // Valid indices run from 0 to the count minus 1: with 4 worlds, 3 passes while 4 and the unset
    // -1 are reported.
    if (worldIndex < 0 || worldIndex >= gc.getWorldCount()) {
        engine::Log::error("Invalid world index in WorldMenuBehaviour: " + std::to_string(worldIndex) + where);
    }
    // The sign's own transform serves as the marker when no separate one is assigned. The pose is
    // computed once, so moving the marker afterwards doesn't move the camera's stop.
    SignPose::cameraPoseForSign(cameraPosition ? *cameraPosition : transform(), CAMERA_OFFSET_TO_SIGN, actualCameraPos,
                                actualCameraRot);
}

// For the name "ice", locked, on a high-resolution screen, the path is
// "Textures/LevelSelect/big/ice_locked". A failed load is only logged, and the caller gets
// whatever load returned.
std::shared_ptr<engine::Texture> WorldMenuBehaviour::getPictureTexture(const std::string& name, bool locked) {
    const std::string path = std::string("Textures/LevelSelect/") + (gui::Globals::isHighResScreenType() ? "big/" : "") +
                             name + (locked ? "_locked" : "");
    std::shared_ptr<engine::Texture> texture = engine::Engine::current().resources().load<engine::Texture>(path);
    if (!texture || texture->isPlaceholder()) engine::Log::error("Failed to load texture: " + path);
    return texture;
}

void WorldMenuBehaviour::updateWorldUnlocked() {
    const game::GameController& gc = game::GameController::getInstance();
    // With an invalid index nothing is touched, and the flags keep their last values.
    if (worldIndex < 0 || worldIndex >= gc.getWorldCount()) return;
    if (worldNameText) worldNameText->setText(gc.getWorldName(worldIndex));
    worldUnlocked = gc.isWorldUnlocked(worldIndex);
    auto setShown = [](engine::SceneObject* o, bool shown) {
        if (o) o->setActive(shown);
    };
    auto setPicture = [&](bool locked) {
        // A sign without a texture name keeps the picture its material already has.
        if (!worldPicture || pictureTextureName.empty()) return;
        if (engine::Material* m = worldPicture->material()) m->setMainTexture(getPictureTexture(pictureTextureName, locked));
    };
    // An unlocked world returns early: the price, level and icons are hidden, and the coin and
    // level flags are not recomputed.
    if (worldUnlocked) {
        if (costText) setShown(&costText->sceneObject(), false);
        if (levelText) setShown(&levelText->sceneObject(), false);
        setShown(superStarIcon, false);
        setShown(lockIcon, false);
        setPicture(false);
        return;
    }
    setPicture(true);
    const int cost = gc.getWorldUnlockCost(worldIndex);
    const int level = gc.getWorldUnlockLevel(worldIndex);
    // Reaching the limit exactly is enough: a balance of 500 pays a cost of 500. The two flags are
    // kept apart because each combination gets a different popup.
    playerHasEnoughCoins = gc.getPlayerAccountBalance() >= cost;
    playerHasEnoughLevel = gc.getPlayerLevel() >= level;
    if (costText) {
        // Shown again explicitly, since an earlier pass may have hidden it.
        setShown(&costText->sceneObject(), true);
        costText->setText(std::to_string(cost));
    }
    if (levelText) {
        setShown(&levelText->sceneObject(), true);
        levelText->setText("Requires Level " + std::to_string(level));
    }
    setShown(superStarIcon, true);
    setShown(lockIcon, true);
}

// Refreshes ahead of the camera move, so a level gained or coins spent elsewhere already show on
// arrival.
void WorldMenuBehaviour::cameraWillMoveToMenu() { updateWorldUnlocked(); }

// Shows the sign's introductory popup on arrival, if it has both a header and a message. With no
// show-once id it comes up at every arrival.
void WorldMenuBehaviour::cameraDidMoveToMenu() {
    if (popupHeader.empty() || popupMessage.empty()) return;
    game::GameController& gc = game::GameController::getInstance();
    if (!popupShowOnceId.empty() && gc.hasShownPopupWithId(popupShowOnceId)) return;
    MenuCameraBehaviour* cam = camBehaviour();
    PopupBehaviour* popup = cam ? cam->getPopup() : nullptr;
    // A popup that is already up is left alone. This comes before the id is recorded, so an
    // arrival that can't show the popup doesn't use up its one showing.
    if (!popup || cam->getState() == MenuCamState::Popup) return;
    if (!popupShowOnceId.empty()) gc.didShowPopupWithId(popupShowOnceId);
    cam->enterPopupState();
    // worldPopupDidClose is the only answer passed, so this popup can't reach the buying path.
    popup->show(popupHeader, popupMessage, true, "", false, &sceneObject(), "worldPopupDidClose", "");
}

void WorldMenuBehaviour::levelMenuClicked(const std::shared_ptr<engine::SoundClip>& soundIfUnlocked) {
    MenuCameraBehaviour* cam = camBehaviour();
    if (!cam) return;
    // Coins or level may have changed since the camera arrived, so the flags are refreshed before
    // they decide anything.
    updateWorldUnlocked();
    if (worldUnlocked) {
        playSound(soundIfUnlocked);
        if (levelSelectMenu) cam->moveToMenu(levelSelectMenu);
        return;
    }
    playSound(levelLockedButtonSound.shared());
    PopupBehaviour* popup = cam->getPopup();
    if (!popup) return;
    const game::GameController& gc = game::GameController::getInstance();
    const int cost = gc.getWorldUnlockCost(worldIndex);
    const int level = gc.getWorldUnlockLevel(worldIndex);
    // Used by the two messages for a player short of coins: a cost of 1 gives "1 coin", 2 gives "2
    // coins".
    const std::string coins = cost == 1 ? " coin" : " coins";
    const std::string c = std::to_string(cost), l = std::to_string(level);
    // Entered only once a popup is known to exist, because it is the popup's answer that leaves
    // this state.
    cam->enterPopupState();
    // Enough coins but too low a level: at cost 100 and level 5, a player with 150 coins at level
    // 3 lands here. Accepting leads to the shop, not to a purchase.
    if (playerHasEnoughCoins && !playerHasEnoughLevel) {
        popup->show("WORLD LOCKED",
                    "You need to be Level " + l + " to unlock this world. Earn experience by completing levels.", true,
                    "GET XP BOOST", true, &sceneObject(), "worldPopupDidTapOk", "worldPopupDidClose");
    } else if (playerHasEnoughCoins) {
        // Both conditions hold, so accepting this one buys the world.
        popup->show("UNLOCK WORLD?", "Do you want to unlock this world for " + c + " Star Coins?", true, "YEAH!", true,
                    &sceneObject(), "worldPopupDidTapOk", "worldPopupDidClose");
    } else if (!playerHasEnoughLevel) {
        // Both are short. There is nothing to accept, so the only answer is worldPopupDidClose.
        popup->show("WORLD LOCKED",
                    "You need to be Level " + l + " and have " + c + coins +
                        " to unlock this world. Earn Star Coins and experience by completing levels.",
                    true, "", false, &sceneObject(), "worldPopupDidClose", "");
    } else {
        // The level is reached and only coins are missing; again the popup can only be closed.
        popup->show("WORLD LOCKED",
                    "You need " + c + coins +
                        " to unlock this world. Earn Star Coins by picking up Stars and completing levels.",
                    false, "", true, &sceneObject(), "", "worldPopupDidClose");
    }
}

// Serves two popups, the purchase and the XP boost, and tells them apart by the flags set when the
// popup was opened. Refreshing the flags before this test could change what the player's tap
// means.
void WorldMenuBehaviour::worldPopupDidTapOk() {
    MenuCameraBehaviour* cam = camBehaviour();
    if (cam) cam->exitPopupState();
    if (playerHasEnoughLevel && playerHasEnoughCoins) {
        game::GameController::getInstance().buyWorld(worldIndex);
        // Reads the result back from the controller, so the sign drops its lock and price only if
        // the world really counts as unlocked. The stats box is updated after the purchase to show
        // the new balance.
        updateWorldUnlocked();
        if (cam) cam->updateStatsBox();
        playSound(popupBuyWorldSound.shared());
        return;
    }
    // worldPopupDidClose logs the same event with false first when the offer is turned down.
    Zanvo::Common::FlurryAnalytics::FlurryData::LogShopEvent(true, true, "Popup");
    if (cam && cam->getShopMenu()) {
        // The tab is set before the move so that it is in place when the shop opens. A shop menu
        // of another type still opens, just without a chosen tab.
        if (auto* shop = dynamic_cast<ShopMenuBehaviour*>(cam->getShopMenu())) shop->setOneTimeTabToOpen(ShopTab::Upgrades);
        cam->moveToMenu(cam->getShopMenu());
    } else {
        engine::Log::warning("The world menu would open the shop's upgrades, but the menu has no shop");
    }
    playSound(popupCloseSound.shared());
}

void WorldMenuBehaviour::worldPopupDidClose() {
    // Only the popup for a level too low offers the shop; turning it down is the player's choice too.
    if (playerHasEnoughCoins && !playerHasEnoughLevel) {
        Zanvo::Common::FlurryAnalytics::FlurryData::LogShopEvent(false, true, "Popup");
    }
    playSound(popupCloseSound.shared());
    // For popups with no other answer this is the sole way out of the popup state.
    if (MenuCameraBehaviour* cam = camBehaviour()) cam->exitPopupState();
}

bool WorldMenuBehaviour::onColliderTapped(engine::Collider* collider) {
    // The null test matters: without it a null collider would equal an unassigned
    // levelSelectCollider and count as a tap on the sign.
    if (collider && collider == levelSelectCollider) {
        levelMenuClicked(levelUnlockedButtonSound.shared());
        return true;
    }
    return MenuBehaviour::onColliderTapped(collider);
}

bool WorldMenuBehaviour::onGesture(Gesture gesture) {
    MenuCameraBehaviour* cam = camBehaviour();
    // An upward swipe is always consumed, even when the world is locked and only a popup opens.
    if (gesture == Gesture::SwipeUp) {
        levelMenuClicked(levelUnlockedGestureSound.shared());
        return true;
    }
    // Swiping right brings in the previous world, as if the row were dragged by hand. At the end
    // of the row the gesture falls through to the base class.
    if (gesture == Gesture::SwipeRight && prevWorldMenu && cam) {
        cam->moveToMenu(prevWorldMenu);
        playSound(prevWorldGestureSound.shared());
        return true;
    }
    if (gesture == Gesture::SwipeLeft && nextWorldMenu && cam) {
        cam->moveToMenu(nextWorldMenu);
        playSound(nextWorldGestureSound.shared());
        return true;
    }
    return MenuBehaviour::onGesture(gesture);
}

bool WorldMenuBehaviour::onGenericButtonTapped(GenericMenuButton button) {
    MenuCameraBehaviour* cam = camBehaviour();
    // The arrows do the same moves as the swipes but with their own sounds.
    if (button == GenericMenuButton::ArrowLeft && prevWorldMenu && cam) {
        cam->moveToMenu(prevWorldMenu);
        playSound(prevWorldButtonSound.shared());
        return true;
    }
    if (button == GenericMenuButton::ArrowRight && nextWorldMenu && cam) {
        cam->moveToMenu(nextWorldMenu);
        playSound(nextWorldButtonSound.shared());
        return true;
    }
    if (button == GenericMenuButton::Home && cam && cam->mainMenu) {
        cam->moveToMenu(cam->mainMenu);
        playSound(homeButtonSound.shared());
        return true;
    }
    return MenuBehaviour::onGenericButtonTapped(button);
}

// Arrows are requested under the same neighbour test that onGenericButtonTapped uses, so the first
// world asks for no left arrow of its own.
bool WorldMenuBehaviour::needsGenericButton(GenericMenuButton button) const {
    if (button == GenericMenuButton::ArrowLeft && prevWorldMenu) return true;
    if (button == GenericMenuButton::ArrowRight && nextWorldMenu) return true;
    if (button == GenericMenuButton::Home) return true;
    return MenuBehaviour::needsGenericButton(button);
}

// One dot per world; the current dot is worldIndex, which therefore has to follow the order of the
// signs.
int WorldMenuBehaviour::getPageDotsCount() const { return game::GameController::getInstance().getWorldCount(); }

}  // namespace menu
