/*
 * Withholds the shared touch and back key while an overlay is open. The held-touch flag changes
 * only inside firstTouch, so that call must keep running during an overlay.
 */
#include "menu/framework/MenuInput.h"

#include "menu/gui/Globals.h"

#include "engine/input/Input.h"
#include "services/desktopui/DesktopOverlay.h"

namespace menu {

bool MenuInput::isBlocked() { return Zanvo::Plugins::DesktopOverlay::isAnyOpen(); }

const engine::Touch* MenuInput::firstTouch() {
    const engine::Touch* touch = gui::Globals::getFirstTouch();
    if (isBlocked()) {
        touchHeldFromOverlay = touch != nullptr;
        return nullptr;
    }
    if (touchHeldFromOverlay) {
        // No touch, or a fresh Began, ends the hold; an Ended phase is still swallowed.
        if (touch && touch->phase != engine::TouchPhase::Began) return nullptr;
        touchHeldFromOverlay = false;
    }
    return touch;
}

bool MenuInput::backKeyPressed() {
    const engine::Input* input = engine::Input::current();
    return input && input->backKeyPressed() && !isBlocked();
}

}  // namespace menu
