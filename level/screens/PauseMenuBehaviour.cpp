/*
 * Runs the pause menu: shows and hides its children, fills in the world and level names, and turns
 * a press and release on one button into an action. update() remembers the button where the touch
 * began and acts when the touch ends on that same button. Retry and main menu log the quit, hand
 * over to the level controller and close the menu; the sound and controls buttons change a setting
 * in the GameController and redraw their faces, leaving the menu open.
 */
#include "level/screens/PauseMenuBehaviour.h"

#include "level/controller/GameSceneController.h"
#include "level/input/PlayerInput.h"

#include "game/GameController.h"
#include "menu/gui/Globals.h"
#include "services/analytics/FlurryData.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/audio/AudioSource.h"
#include "engine/gui/GuiText.h"
#include "engine/gui/GuiTexture.h"

namespace level {

void PauseMenuBehaviour::registerFields(engine::FieldList<PauseMenuBehaviour>& f) {
    f.field("retryButton", &PauseMenuBehaviour::retryButton)
        .field("mainMenuButton", &PauseMenuBehaviour::mainMenuButton)
        .field("soundOnOffButton", &PauseMenuBehaviour::soundOnOffButton)
        .field("controlsButton", &PauseMenuBehaviour::controlsButton)
        .field("soundOnTexture", &PauseMenuBehaviour::soundOnTexture)
        .field("soundOffTexture", &PauseMenuBehaviour::soundOffTexture)
        .field("controlsButtonTextureTap", &PauseMenuBehaviour::controlsButtonTextureTap)
        .field("controlsButtonTextureTilt", &PauseMenuBehaviour::controlsButtonTextureTilt)
        .field("worldNameText", &PauseMenuBehaviour::worldNameText)
        .field("levelNameText", &PauseMenuBehaviour::levelNameText)
        .field("clickSound", &PauseMenuBehaviour::clickSound);
}

// A missing button is logged and then passed over, since refreshButtons() and update() test for
// null. init() hides the menu until show() is called.
void PauseMenuBehaviour::awake() {
    if (!retryButton || !mainMenuButton || !soundOnOffButton || !controlsButton) {
        engine::Log::error("Pause menu '" + sceneObject().name() + "' lacks one of its four buttons; the others work");
    }
    init();
}

void PauseMenuBehaviour::start() { gameSceneCont = GameSceneController::findController(); }

void PauseMenuBehaviour::init() {
    visible = false;
    touchBeganElement = nullptr;
    gui::Globals::setChildrenActive(transform(), false);
}

// A second call while the menu is open returns early, so it does not drop a press in progress.
void PauseMenuBehaviour::show() {
    if (visible) return;
    visible = true;
    // Forgets any press from an earlier showing, so a finger that was already down when the menu
    // opened triggers nothing on release.
    touchBeganElement = nullptr;
    gui::Globals::setChildrenActive(transform(), true);
    // start() may not have run or may have found no controller, so the lookup is repeated here.
    // Without a controller the names keep their old text.
    if (!gameSceneCont) gameSceneCont = GameSceneController::findController();
    if (gameSceneCont) {
        if (worldNameText) worldNameText->setText(gameSceneCont->getCurrentWorldName());
        if (levelNameText) levelNameText->setText(gameSceneCont->getCurrentLevelName());
    }
    refreshButtons();
}

void PauseMenuBehaviour::hide() {
    if (!visible) return;
    visible = false;
    gui::Globals::setChildrenActive(transform(), false);
}

// The faces show the setting in force, not the one a tap would switch to. It must run after each
// change, as update() does. A face without a texture leaves the button as it was.
void PauseMenuBehaviour::refreshButtons() {
    game::GameController& gc = game::GameController::getInstance();
    if (soundOnOffButton) {
        const engine::TextureAsset& face = gc.isSoundOn() ? soundOnTexture : soundOffTexture;
        if (face) soundOnOffButton->setTexture(face.shared());
    }
    if (controlsButton) {
        const engine::TextureAsset& face =
            gc.getControlScheme() == game::ControlScheme::Tilt ? controlsButtonTextureTilt : controlsButtonTextureTap;
        if (face) controlsButton->setTexture(face.shared());
    }
}

// The audio source is added the first time a click needs it and found again by later clicks. It
// belongs to the menu's own object, not to the children that hide() switches off.
void PauseMenuBehaviour::click() {
    if (!clickSound) return;
    auto* source = getComponent<engine::AudioSource>();
    if (!source) source = sceneObject().addComponent<engine::AudioSource>();
    source->playOneShot(clickSound.shared());
}

// Reads the names and play time of the running attempt from the controller, so it has to come
// before reloadLevel() or loadMainMenu().
void PauseMenuBehaviour::logQuit() {
    if (!gameSceneCont) return;
    Zanvo::Common::FlurryAnalytics::FlurryData::LogQuitEvent(gameSceneCont->getCurrentWorldName(),
                                                             gameSceneCont->getCurrentLevelName(),
                                                             gameSceneCont->getCurrentVoliskName(),
                                                             gameSceneCont->getPlayTime());
}

void PauseMenuBehaviour::update() {
    if (!visible) return;
    const engine::Touch* touch = PlayerInput::firstTouch();
    if (!touch) return;
    // A missing or inactive button counts as not hit, so the loop below can pass null pointers to
    // it.
    auto hit = [&](engine::GuiTexture* button) {
        return button && button->sceneObject().activeInHierarchy() && button->hitTest(touch->position);
    };
    if (touch->phase == engine::TouchPhase::Began) {
        // A touch that begins beside the buttons clears the memory, and its release then does
        // nothing even if it ends on a button. Where buttons overlap, the first in this list wins.
        touchBeganElement = nullptr;
        for (engine::GuiTexture* button : {retryButton, mainMenuButton, soundOnOffButton, controlsButton}) {
            if (hit(button)) {
                touchBeganElement = button;
                break;
            }
        }
        return;
    }
    if (touch->phase != engine::TouchPhase::Ended || !touchBeganElement) return;
    engine::GuiTexture* pressed = touchBeganElement;
    // Cleared before the release is judged, so a press is used up whether it hits or slides off,
    // and it acts once.
    touchBeganElement = nullptr;
    if (!hit(pressed)) return;
    game::GameController& gc = game::GameController::getInstance();
    if (pressed == retryButton) {
        click();
        logQuit();
        if (gameSceneCont) gameSceneCont->reloadLevel();
        // The menu closes even without a controller, in which case nothing is reloaded.
        hide();
    } else if (pressed == mainMenuButton) {
        click();
        logQuit();
        if (gameSceneCont) gameSceneCont->loadMainMenu();
        hide();
    } else if (pressed == soundOnOffButton) {
        click();
        gc.toggleSound();
        refreshButtons();
    } else if (pressed == controlsButton) {
        click();
        gc.toggleControlScheme();
        refreshButtons();
    }
}

}  // namespace level
