/*
 * Runs a timed sequence over three texts as a coroutine that waits between steps and starts a
 * separate fade for each change. A visible flag guards it: show does nothing while the flag is
 * set, and init or hide clears it.
 */
#include "level/screens/GUILevelStartBehaviour.h"

#include "level/controller/GameSceneController.h"

#include "game/GameController.h"
#include "menu/gui/Globals.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/gui/GuiText.h"

#include <algorithm>

namespace level {

namespace {

void activateTransparent(engine::GuiText* text) {
    if (!text) return;
    // Made transparent before it is activated, so the text does not flash at its old alpha.
    text->setAlpha(0.0f);
    text->sceneObject().setActive(true);
}

}  // namespace

void GUILevelStartBehaviour::registerFields(engine::FieldList<GUILevelStartBehaviour>& f) {
    f.field("levelName", &GUILevelStartBehaviour::levelName)
        .field("worldName", &GUILevelStartBehaviour::worldName)
        .field("throwText", &GUILevelStartBehaviour::throwText);
}

void GUILevelStartBehaviour::awake() {
    if (!levelName || !worldName || !throwText) {
        engine::Log::error("Level-start banner '" + sceneObject().name() +
                           "' lacks its level name, world name or throw text; it shows what it has");
    }
}

void GUILevelStartBehaviour::init() {
    // Ends the fades started on this component, which would otherwise go on changing the texts'
    // alpha.
    stopAllRoutines();
    visible = false;
    gui::Globals::setChildrenActive(transform(), false);
}

void GUILevelStartBehaviour::fade(engine::GuiText* text, float time, float endAlpha) {
    if (text) startRoutine(animateGUIText(text, time, endAlpha));
}

engine::Routine GUILevelStartBehaviour::show(bool throwTextOnly) {
    // A second call while the banner is up ends at once instead of running two sequences over the
    // same texts.
    if (visible) co_return;
    visible = true;
    if (!throwTextOnly) {
        const GameSceneController* controller = GameSceneController::findController();
        game::GameController& gc = game::GameController::getInstance();
        // The scene's controller supplies the names when there is one, otherwise the game-wide
        // controller does.
        if (levelName) levelName->setText(controller ? controller->getCurrentLevelName() : gc.getCurrentLevelName());
        if (worldName) worldName->setText(controller ? controller->getCurrentWorldName() : gc.getCurrentWorldName());
        activateTransparent(levelName);
        activateTransparent(worldName);
        activateTransparent(throwText);
        // Counted from the start, the world name fades in at 0.5 seconds and the level name at
        // 1.0; they fade out at 2.5 and 3.0, and the throw text comes in at 5.0.
        co_await engine::waitSeconds(0.5);
        fade(worldName, 0.5f, 1.0f);
        co_await engine::waitSeconds(0.5);
        fade(levelName, 0.5f, 1.0f);
        co_await engine::waitSeconds(1.5);
        fade(worldName, 0.5f, 0.0f);
        co_await engine::waitSeconds(0.5);
        fade(levelName, 0.5f, 0.0f);
        co_await engine::waitSeconds(2.0);
        fade(throwText, 0.5f, 1.0f);
    } else {
        activateTransparent(throwText);
        co_await engine::waitSeconds(4.0);
        fade(throwText, 0.5f, 1.0f);
    }
}

// Switches the objects off without stopping fades; one still running changes the alpha of an
// inactive text.
void GUILevelStartBehaviour::hide() {
    if (!visible) return;
    visible = false;
    for (engine::GuiText* text : {levelName, worldName, throwText}) {
        if (text) text->sceneObject().setActive(false);
    }
}

// Fades from whatever alpha the text has now, so a fade can take over from a half-finished one.
// The text must not be null, which fade checks first.
engine::Routine GUILevelStartBehaviour::animateGUIText(engine::GuiText* text, float time, float endAlpha) {
    const float a0 = text->alpha();
    float f = 0.0f;
    while (f < 1.0f) {
        // With a time of 0.5 and frames of 0.1 seconds each step adds 0.2. The clamp makes the
        // last step land on endAlpha, and a time of 0 gets there at once without dividing.
        f = time > 0.0f ? std::clamp(f + engine().time().deltaTime() / time, 0.0f, 1.0f) : 1.0f;
        text->setAlpha(a0 + (endAlpha - a0) * f);
        if (f < 1.0f) co_await engine::nextFrame();
    }
}

}  // namespace level
