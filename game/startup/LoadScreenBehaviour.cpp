/*
 * Runs the loading scene as a routine that spans frames. awake settles the wrap width and starts
 * the routine, which frees assets, waits a frame, shows the template and a tip, and requests the
 * next scene last. The tip index is static, so the tips carry on in order from one load screen to
 * the next.
 */
#include "game/startup/LoadScreenBehaviour.h"

#include "game/GameController.h"
#include "game/GamePlatform.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/gui/GuiText.h"
#include "menu/gui/Globals.h"

namespace game {

const std::array<const char*, LoadScreenBehaviour::TIP_COUNT> LoadScreenBehaviour::TIPS = {
    "Tip: You can change controls in the Pause menu while playing.",
    "Tip: Unlock useful upgrades in the Shop.",
    "Tip: Objects may be closer than they appear.",
    "Tip: Level up to unlock special bonus levels.",
    "Tip: Earn unique Volisks\u00ae by completing bonus levels.",
    "Tip: Don't use your iDevice as an actual Volisk\u00ae.",
    "Tip: You can unlock Worlds in any order.",
};

int LoadScreenBehaviour::currentTip = -1;

void LoadScreenBehaviour::registerFields(engine::FieldList<LoadScreenBehaviour>& f) {
    f.field("loadScreenTemplate", &LoadScreenBehaviour::loadScreenTemplate);
    f.field("tipText", &LoadScreenBehaviour::tipText);
    f.field("tipTextWrapWidth", &LoadScreenBehaviour::tipTextWrapWidth);
}

int LoadScreenBehaviour::nextTip(int current, int random) {
    // The random value is returned unchecked and must itself be a valid index. In the normal case
    // 2 leads to 3, and 6 wraps round to 0.
    if (current < 0 || current >= TIP_COUNT) return random;
    return (current + 1) % TIP_COUNT;
}

void LoadScreenBehaviour::awake() {
    // The width is in reference pixels, so the default 300 becomes 600 on a high-resolution
    // screen.
    if (gui::Globals::isHighResScreenType()) tipTextWrapWidth *= 2.0f;
    startRoutine(showTipAndLoad());
}

engine::Routine LoadScreenBehaviour::showTipAndLoad() {
    engine().unloadUnusedAssets();
    co_await engine::nextFrame();

    if (loadScreenTemplate) engine().instantiate(loadScreenTemplate);

    currentTip = nextTip(currentTip, engine().random().range(0, TIP_COUNT));
    if (tipText) {
        tipText->setText(TIPS[static_cast<std::size_t>(currentTip)]);
        gui::Globals::wrapGuiText(*tipText, tipTextWrapWidth);
    } else {
        // A missing text costs only the tip; the scene load below still has to happen.
        engine::Log::warning("LoadScreenBehaviour has no tipText to show the tip in");
    }

    GamePlatform::requestSceneLoad(GameController::getSceneToLoad());
}

}  // namespace game
