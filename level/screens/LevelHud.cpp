/*
 * Builds the level's screens from their templates and passes the level controller's calls on to
 * them. awake() makes the screens and then registers the HUD with the controller on the same
 * object; the tutorial is made later, when it is first asked for. A screen that could not be made
 * leaves an empty reference, so the forwarding calls test it and either do nothing or fall back to
 * the LevelScreens base version. While the controller shows this HUD, update() turns a touch on
 * the pause button into togglePause() and fades the tap hints.
 */
#include "level/screens/LevelHud.h"

#include "level/controller/GameSceneController.h"
#include "level/screens/GUILevelStartBehaviour.h"
#include "level/screens/GUITrophyPopupBehaviour.h"
#include "level/screens/LevelCompleteBehaviour.h"
#include "level/screens/PauseMenuBehaviour.h"
#include "level/screens/ResumeCountdownBehaviour.h"
#include "level/screens/TutorialBehaviour.h"
#include "level/input/PlayerInput.h"

#include "game/GameController.h"
#include "menu/gui/Globals.h"
#include "menu/widgets/StatsBox2DBehaviour.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/audio/AudioSource.h"
#include "engine/gui/GuiTexture.h"

#include <algorithm>

namespace level {

void LevelHud::registerFields(engine::FieldList<LevelHud>& f) {
    f.field("levelStartTemplate", &LevelHud::levelStartTemplate)
        .field("trophyPopupTemplate", &LevelHud::trophyPopupTemplate)
        .field("statsBoxTemplate", &LevelHud::statsBoxTemplate)
        .field("pauseButtonTemplate", &LevelHud::pauseButtonTemplate)
        .field("pauseMenuTemplate", &LevelHud::pauseMenuTemplate)
        .field("resumeCountdownTemplate", &LevelHud::resumeCountdownTemplate)
        .field("levelCompleteTemplate", &LevelHud::levelCompleteTemplate)
        .field("tutorialTemplate", &LevelHud::tutorialTemplate)
        .field("tapHelperLeftTemplate", &LevelHud::tapHelperLeftTemplate)
        .field("tapHelperRightTemplate", &LevelHud::tapHelperRightTemplate);
}

// Returns null for an unset template, with a warning that names the screen by what, so callers
// must be ready for null.
engine::SceneObject* LevelHud::make(const engine::TemplateRef& objectTemplate, const char* what) {
    if (!objectTemplate) {
        engine::Log::warning(std::string("LevelHud has no ") + what + " template; the level plays without it");
        return nullptr;
    }
    return engine().instantiate(objectTemplate);
}

// Adds the component lookup to make(). Null can mean an unset template, logged as a warning by
// make(), or an object without T on its root, logged here as an error. The lookup covers the root
// object, so a T placed on a child is not what this expects.
template <class T> T* LevelHud::makeWith(const engine::TemplateRef& objectTemplate, const char* what) {
    engine::SceneObject* object = make(objectTemplate, what);
    if (!object) return nullptr;
    T* component = object->getComponent<T>();
    if (!component) {
        engine::Log::error(std::string("LevelHud: the ") + what + " template '" + objectTemplate.name() +
                           "' has no " + what + " component on its root; the level plays without it");
    }
    return component;
}

void LevelHud::awake() {
    levelStart = makeWith<GUILevelStartBehaviour>(levelStartTemplate, "level-start banner");
    trophyPopup = makeWith<GUITrophyPopupBehaviour>(trophyPopupTemplate, "trophy popup");
    statsBox = makeWith<menu::StatsBox2DBehaviour>(statsBoxTemplate, "stats box");
    pauseButton = makeWith<engine::GuiTexture>(pauseButtonTemplate, "pause button");
    pauseMenu = makeWith<PauseMenuBehaviour>(pauseMenuTemplate, "pause menu");
    countdown = makeWith<ResumeCountdownBehaviour>(resumeCountdownTemplate, "resume countdown");
    levelComplete = makeWith<LevelCompleteBehaviour>(levelCompleteTemplate, "level-complete screen");
    tapHelperLeft = makeWith<engine::GuiTexture>(tapHelperLeftTemplate, "left tap hint");
    tapHelperRight = makeWith<engine::GuiTexture>(tapHelperRightTemplate, "right tap hint");
    // The alpha set in the template is the target of the fade-in. It has to be read here, before
    // updateTapHelpers() starts to change the alpha, and the left hint's value serves for both
    // hints.
    if (tapHelperLeft) tapHelperAlpha = tapHelperLeft->alpha();
    for (engine::GuiTexture* hint : {tapHelperLeft.get(), tapHelperRight.get()}) {
        if (hint) hint->sceneObject().setActive(false);
    }
    if (pauseButton) pauseButton->sceneObject().setActive(false);

    // Registration comes last, when the references above are filled, so a call from the controller
    // finds the screens already made.
    if (auto* controller = getComponent<GameSceneController>()) {
        controller->setScreens(this);
    } else {
        engine::Log::error("LevelHud belongs on the object of the GameSceneController; no screens are shown");
    }
}

void LevelHud::onDestroy() {
    // The HUD takes itself out only if the controller still shows this one; a HUD registered later
    // in its place stays registered.
    if (auto* controller = getComponent<GameSceneController>(); controller && controller->isShowing(this)) {
        controller->setScreens(nullptr);
    }
}

// Puts the screens back to their state before an attempt. The tutorial is still null here until
// showTutorial() has made it once, and the tap hints are switched off at once instead of fading.
void LevelHud::init() {
    if (levelStart) levelStart->init();
    if (levelComplete) levelComplete->init();
    if (pauseMenu) pauseMenu->init();
    if (trophyPopup) trophyPopup->init();
    if (statsBox) statsBox->init(menu::StatsBox2DView::Stars, false);
    if (pauseButton) pauseButton->sceneObject().setActive(false);
    if (tutorial) tutorial->init();
    for (engine::GuiTexture* hint : {tapHelperLeft.get(), tapHelperRight.get()}) {
        if (hint) hint->sceneObject().setActive(false);
    }
}

// Without a banner the base class supplies the routine, so the controller has something to run in
// either case.
engine::Routine LevelHud::showLevelStart(bool throwTextOnly) {
    return levelStart ? levelStart->show(throwTextOnly) : LevelScreens::showLevelStart(throwTextOnly);
}

void LevelHud::hideLevelStart() {
    if (levelStart) levelStart->hide();
}

void LevelHud::setPauseButtonActive(bool active) {
    if (pauseButton) pauseButton->sceneObject().setActive(active);
}

void LevelHud::showPauseMenu() {
    if (pauseMenu) pauseMenu->show();
}

void LevelHud::hidePauseMenu() {
    if (pauseMenu) pauseMenu->hide();
}

engine::Routine LevelHud::resumeCountdown() { return countdown ? countdown->show() : LevelScreens::resumeCountdown(); }

void LevelHud::showTrophyPopup(game::TrophyReferenceId trophy) {
    if (trophyPopup) trophyPopup->show(static_cast<int>(trophy));
}

void LevelHud::emptyTrophyPopupQueue() {
    if (trophyPopup) trophyPopup->emptyQueue();
}

void LevelHud::setStarCount(int stars) {
    if (statsBox) statsBox->setStarCount(stars);
}

void LevelHud::updateStatsBox(int coins, float levelProgress, const std::string& levelText) {
    if (!statsBox) return;
    statsBox->setCoinCount(coins);
    statsBox->setLevelbarSize(levelProgress);
    statsBox->setLevelbarText(levelText);
}

// Returns true when a page is up. The controller's object is the listener and gets tutorialDidHide
// when the player closes the tutorial; on false the caller has no tutorial to wait for.
bool LevelHud::showTutorial(GameSceneController& controller) {
    if (!tutorial) tutorial = makeWith<TutorialBehaviour>(tutorialTemplate, "tutorial");
    if (!tutorial) return false;
    // Tested before show(), because show() without pages closes at once and sends tutorialDidHide
    // to the listener. Here the caller learns of it from the return value instead.
    if (tutorial->screens.empty()) {
        engine::Log::error("Tutorial '" + tutorial->sceneObject().name() + "' has no pages; the level starts without it");
        return false;
    }
    // init() sets the page index back to -1. After an earlier run the index would still be that of
    // the last page, and the test below would rest on an old value.
    tutorial->init();
    tutorial->show(&controller.sceneObject());
    return tutorial->getCurrentScreen() >= 0;
}

engine::Routine LevelHud::showLevelComplete(LevelResult result) {
    // One branch of the conditional runs, so result is moved from once. The stats box goes along
    // as a plain pointer and is null when the scene has none.
    return levelComplete ? levelComplete->showLevelComplete(std::move(result), statsBox.get())
                         : LevelScreens::showLevelComplete(std::move(result));
}

void LevelHud::update() {
    auto* controller = getComponent<GameSceneController>();
    // This test also covers updateTapHelpers(), which uses the controller without a null check of
    // its own.
    if (!controller || !controller->isShowing(this)) return;
    // The pause button reacts to a touch that begins on it (or near: small buttons are hard to
    // hit), paused or not.
    if (pauseButton && pauseButton->sceneObject().activeInHierarchy()) {
        const engine::Touch* touch = PlayerInput::firstTouch();
        // Acts as the touch begins, unlike the pause menu's buttons, which wait for the release.
        if (touch && touch->phase == engine::TouchPhase::Began &&
            gui::Globals::EnlargedHitTest(*pauseButton, touch->position, GameSceneController::PAUSE_BUTTON_HITBOX_SCALE,
                                          GameSceneController::PAUSE_BUTTON_HITBOX_SCALE)) {
            controller->togglePause();
        }
    }
    updateTapHelpers();
}

// Works on the two hints as a pair: without both it does nothing, and the left one's alpha and
// active state stand for both. The steps are per update and not scaled by time. With a target
// alpha of 0.5, the fade-in of 0.01 a step takes about 50 updates and the fade-out of 0.03 about
// 17.
void LevelHud::updateTapHelpers() {
    if (!tapHelperLeft || !tapHelperRight) return;
    auto* controller = getComponent<GameSceneController>();
    const float a = tapHelperLeft->alpha();
    const bool wanted = controller->getLevelState() == LevelState::Playing && !controller->isPaused() &&
                        game::GameController::getInstance().getControlScheme() == game::ControlScheme::Tap;
    auto setAlpha = [&](float alpha) {
        tapHelperLeft->setAlpha(alpha);
        tapHelperRight->setAlpha(alpha);
    };
    if (wanted) {
        if (!tapHelperLeft->sceneObject().activeSelf()) {
            // At the first showing the hints still carry the full template alpha, so it is set to
            // zero before they are switched on and they can fade in.
            setAlpha(0.0f);
            tapHelperLeft->sceneObject().setActive(true);
            tapHelperRight->sceneObject().setActive(true);
        }
        if (a < tapHelperAlpha) setAlpha(std::clamp(a + TAPHELPER_FADEIN_SPEED, 0.0f, tapHelperAlpha));
    } else if (tapHelperLeft->sceneObject().activeSelf()) {
        const float next = std::clamp(a - TAPHELPER_FADEOUT_SPEED, 0.0f, 1.0f);
        setAlpha(next);
        // The hints stay active until the fade has reached zero; switching them off when they stop
        // being wanted would cut it short.
        if (next <= 0.0f) {
            tapHelperLeft->sceneObject().setActive(false);
            tapHelperRight->sceneObject().setActive(false);
        }
    }
}

}  // namespace level
