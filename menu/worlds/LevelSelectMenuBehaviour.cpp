/*
 * Runs the level selection of one world: it brings buttons, numbers, medals, badge and the turning
 * model up to date, then turns input into a level start or a move back to the top menu. The
 * refresh happens when the camera is about to move here, so progress made since the last visit
 * shows on arrival. It also fills levelUnlocked, which later decides whether a tapped button may
 * start its level. Input that this menu does not handle goes to MenuBehaviour.
 */
#include "menu/worlds/LevelSelectMenuBehaviour.h"

#include "menu/framework/MenuCameraBehaviour.h"
#include "menu/worlds/SignPose.h"

#include "game/GameController.h"
#include "game/volisk/VoliskData.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/gui/Text3D.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"

namespace menu {

void LevelSelectMenuBehaviour::registerFields(engine::FieldList<LevelSelectMenuBehaviour>& f) {
    // Registers the base menu's fields as well, so they can be set on this component too.
    f.inherit<MenuBehaviour>();
    f.field("worldIndex", &LevelSelectMenuBehaviour::worldIndex)
        .field("topMenu", &LevelSelectMenuBehaviour::topMenu)
        .field("voliskSelectButton", &LevelSelectMenuBehaviour::voliskSelectButton)
        .field("voliskSelectButtonVoliskName", &LevelSelectMenuBehaviour::voliskSelectButtonVoliskName)
        .field("voliskSelectBadge", &LevelSelectMenuBehaviour::voliskSelectBadge)
        .field("voliskSelectBadgeText", &LevelSelectMenuBehaviour::voliskSelectBadgeText)
        .field("levelButtons", &LevelSelectMenuBehaviour::levelButtons)
        .field("levelButtonNumbers", &LevelSelectMenuBehaviour::levelButtonNumbers)
        .field("levelButtonMedals", &LevelSelectMenuBehaviour::levelButtonMedals)
        .field("levelButtonLockedMaterial", &LevelSelectMenuBehaviour::levelButtonLockedMaterial)
        .field("levelButtonUnlockedMaterial", &LevelSelectMenuBehaviour::levelButtonUnlockedMaterial)
        .field("medalBronzeMaterial", &LevelSelectMenuBehaviour::medalBronzeMaterial)
        .field("medalSilverMaterial", &LevelSelectMenuBehaviour::medalSilverMaterial)
        .field("medalGoldMaterial", &LevelSelectMenuBehaviour::medalGoldMaterial)
        .field("worldButtonSound", &LevelSelectMenuBehaviour::worldButtonSound)
        .field("worldGestureSound", &LevelSelectMenuBehaviour::worldGestureSound)
        .field("voliskSelectToggleSound", &LevelSelectMenuBehaviour::voliskSelectToggleSound)
        .field("levelSelectButtonSound", &LevelSelectMenuBehaviour::levelSelectButtonSound);
}

void LevelSelectMenuBehaviour::awake() {
    MenuBehaviour::awake();
    const std::string where = " (level select '" + sceneObject().name() + "')";
    if (!topMenu) engine::Log::error("No world menu assigned" + where);
    // A bad world index or too few buttons is only reported here. updateLevelButtons() does its
    // own range checks, so the menu still comes up with the buttons it can use.
    const game::GameController& gc = game::GameController::getInstance();
    if (worldIndex < 0 || worldIndex >= gc.getWorldCount()) {
        engine::Log::warning("Invalid world index in WorldMenuBehaviour: " + std::to_string(worldIndex) + where);
    } else if (static_cast<int>(levelButtons.size()) < gc.getLevelCount(worldIndex)) {
        engine::Log::warning("Not enough level buttons added to WorldMenuBehaviour. " + std::to_string(levelButtons.size()) +
                             " are added, but there are " + std::to_string(gc.getLevelCount(worldIndex)) +
                             " in the world (world index: " + std::to_string(worldIndex) + ")");
    }
    // Without a separate camera position the menu's own transform serves as the sign to look at.
    SignPose::cameraPoseForSign(cameraPosition ? *cameraPosition : transform(), CAMERA_OFFSET_TO_SIGN, actualCameraPos,
                                actualCameraRot);
    state = LevelSelectMenuState::LevelButtons;
}

// Keeps the component it found and searches by name again once that one is destroyed or if none
// was found. Callers must be ready for null.
game::VoliskData* LevelSelectMenuBehaviour::findVoliskData() {
    if (voliskData && !voliskData->isDestroyed()) return voliskData;
    engine::SceneObject* holder = engine().find("VoliskData");
    voliskData = holder ? holder->getComponent<game::VoliskData>() : nullptr;
    return voliskData;
}

// Any index outside the list counts as locked, and so does every level before the first
// updateLevelButtons().
bool LevelSelectMenuBehaviour::isLevelUnlocked(int level) const {
    return level >= 0 && level < static_cast<int>(levelUnlocked.size()) && levelUnlocked[static_cast<std::size_t>(level)];
}

void LevelSelectMenuBehaviour::cameraWillMoveToMenu() {
    updateCurrentVolisk();
    updateVoliskBadge();
    updateLevelButtons();
}

void LevelSelectMenuBehaviour::cameraDidMoveToMenu() { state = LevelSelectMenuState::LevelButtons; }

// Walks three lists that belong together by index. The number and medal lists may be shorter than
// the button list; a missing entry just leaves that button without its number or medal.
void LevelSelectMenuBehaviour::updateLevelButtons() {
    const game::GameController& gc = game::GameController::getInstance();
    const bool validWorld = worldIndex >= 0 && worldIndex < gc.getWorldCount();
    const int count = static_cast<int>(levelButtons.size());
    // The number of buttons in use. With 12 buttons and 10 levels it is 10, and the last two are
    // switched off; with an invalid world it is 0 and all the buttons present go off.
    const int n = validWorld ? std::min(count, gc.getLevelCount(worldIndex)) : 0;
    const bool worldOpen = validWorld && gc.isWorldUnlocked(worldIndex);
    // Sized by the buttons, not the levels, and reset to locked first, so entries skipped below
    // can never start a level.
    levelUnlocked.assign(static_cast<std::size_t>(count), false);
    for (int i = 0; i < count; ++i) {
        const auto idx = static_cast<std::size_t>(i);
        engine::Collider* button = levelButtons[idx];
        engine::Text3D* number = idx < levelButtonNumbers.size() ? levelButtonNumbers[idx] : nullptr;
        engine::MeshRenderer* medal = idx < levelButtonMedals.size() ? levelButtonMedals[idx] : nullptr;
        if (!button) continue;
        if (i >= n) {
            button->sceneObject().setActive(false);
            if (number) number->sceneObject().setActive(false);
            if (medal) medal->sceneObject().setActive(false);
            continue;
        }
        button->sceneObject().setActive(true);
        // A locked world keeps each of its levels locked, whatever the level's own state is.
        const bool unlocked = worldOpen && gc.isLevelUnlocked(worldIndex, i);
        levelUnlocked[idx] = unlocked;
        if (engine::MeshRenderer* look = button->getComponentInChildren<engine::MeshRenderer>()) {
            // Without a material assigned for this state the button keeps the look it has.
            const engine::MaterialAsset& m = unlocked ? levelButtonUnlockedMaterial : levelButtonLockedMaterial;
            if (m) look->setSharedMaterial(m.shared());
        }
        if (number) {
            number->sceneObject().setActive(unlocked);
            // Levels count from 0 in the code and from 1 on the buttons.
            number->setText(std::to_string(i + 1));
        }
        if (!medal) continue;
        // A locked level is treated as having no medal, and the chain below then gives null, which
        // switches the medal object off.
        const game::Medal best = unlocked ? gc.getBestMedalForLevel(worldIndex, i) : game::Medal::None;
        const engine::MaterialAsset* look = best == game::Medal::Gold     ? &medalGoldMaterial
                                            : best == game::Medal::Silver ? &medalSilverMaterial
                                            : best == game::Medal::Bronze ? &medalBronzeMaterial
                                                                          : nullptr;
        medal->sceneObject().setActive(look != nullptr);
        if (look && *look) medal->setSharedMaterial(look->shared());
    }
}

// Without the data object the count is 0, which hides the badge just as having nothing new does.
void LevelSelectMenuBehaviour::updateVoliskBadge() {
    game::VoliskData* data = findVoliskData();
    const int k = data ? game::GameController::getInstance().getNewVolisksForLevelSelect(*data) : 0;
    if (voliskSelectBadge) voliskSelectBadge->setActive(k > 0);
    if (voliskSelectBadgeText) {
        voliskSelectBadgeText->sceneObject().setActive(k > 0);
        voliskSelectBadgeText->setText(std::to_string(k));
    }
}

void LevelSelectMenuBehaviour::updateCurrentVolisk() {
    game::VoliskData* data = findVoliskData();
    if (!data) return;
    const int idx = game::GameController::getInstance().getCurrentVolisk();
    // Nothing is rebuilt while the choice is the same, and an invalid index leaves the previous
    // model and name in place.
    if (idx == selectedVoliskObjectIndex || !data->isValidIndex(idx)) return;
    if (!selectedVoliskObject) {
        // The model is created once; later changes go through updateDummyVolisk() on the same
        // object, which keeps its place under the button and the rotation it has reached.
        selectedVoliskObject = data->instantiateDummyVolisk(idx);
        if (selectedVoliskObject && voliskSelectButton) {
            engine::Transform& t = selectedVoliskObject->transform();
            // Parented first, because the scale, position and angles that follow are meant
            // relative to the button.
            t.setParent(&voliskSelectButton->transform(), false);
            t.setLocalScale(SELECTED_VOLISK_SCALE);
            t.setLocalPosition(SELECTED_VOLISK_OFFSET);
            t.setLocalEulerAngles({270.0f + SELECTED_VOLISK_TILT, 0.0f, 0.0f});
        }
    } else {
        data->updateDummyVolisk(*selectedVoliskObject, idx);
    }
    selectedVoliskObjectIndex = idx;
    if (voliskSelectButtonVoliskName) voliskSelectButtonVoliskName->setText(data->getVoliskName(idx));
}

void LevelSelectMenuBehaviour::update() {
    if (!selectedVoliskObject || !selectedVoliskObject->activeInHierarchy()) return;
    engine::Transform& t = selectedVoliskObject->transform();
    // Degrees per second times the frame time, so the speed does not depend on the frame rate.
    // Multiplying the spin from the left turns the model about the world's vertical axis, not its
    // own tilted one.
    const glm::quat spin = glm::angleAxis(glm::radians(SELECTED_ROTATION_SPEED * engine().time().deltaTime()), glm::vec3(0, 1, 0));
    t.setRotation(spin * t.rotation());
}

// The base menu gets the first chance at the collider. Returning true means the tap is used up,
// even where nothing visible follows.
bool LevelSelectMenuBehaviour::onColliderTapped(engine::Collider* collider) {
    if (MenuBehaviour::onColliderTapped(collider)) return true;
    if (!collider) return false;
    if (collider == voliskSelectButton) {
        playSound(voliskSelectToggleSound.shared());
        engine::Log::info("The disc carousel is not part of this menu yet");
        return true;
    }
    for (std::size_t i = 0; i < levelButtons.size(); ++i) {
        if (levelButtons[i] != collider) continue;
        // A tap on a locked level is used up without a sound or a start. The position in
        // levelButtons is also the level index passed to startGame().
        if (!isLevelUnlocked(static_cast<int>(i))) return true;
        playSound(levelSelectButtonSound.shared());
        if (MenuCameraBehaviour* cam = camBehaviour()) cam->startGame(worldIndex, static_cast<int>(i));
        return true;
    }
    return false;
}

bool LevelSelectMenuBehaviour::onGesture(Gesture gesture) {
    // The swipe leads back only from the level buttons and only with a top menu to go to;
    // otherwise the base menu decides.
    if (gesture == Gesture::SwipeDown && state == LevelSelectMenuState::LevelButtons && topMenu) {
        playSound(worldGestureSound.shared());
        if (MenuCameraBehaviour* cam = camBehaviour()) cam->moveToMenu(topMenu);
        return true;
    }
    return MenuBehaviour::onGesture(gesture);
}

bool LevelSelectMenuBehaviour::onGenericButtonTapped(GenericMenuButton button) {
    // Does the same as the swipe down but with the button sound. Without a top menu, Back is left
    // to the base class.
    if (button == GenericMenuButton::Back && topMenu) {
        playSound(worldButtonSound.shared());
        if (MenuCameraBehaviour* cam = camBehaviour()) cam->moveToMenu(topMenu);
        return true;
    }
    return MenuBehaviour::onGenericButtonTapped(button);
}

// Asks for Back in addition to whatever buttons the base menu wants.
bool LevelSelectMenuBehaviour::needsGenericButton(GenericMenuButton button) const {
    return button == GenericMenuButton::Back || MenuBehaviour::needsGenericButton(button);
}

}  // namespace menu
