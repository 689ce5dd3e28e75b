/*
 * Looks up the current input anew on each call instead of holding one, so an input that starts or
 * ends between calls is noticed, and gives a resting value when there is none.
 */
#include "level/input/PlayerInput.h"

#include "menu/gui/Globals.h"
#include "services/desktopui/DesktopOverlay.h"

#include "engine/input/Input.h"

namespace level {

bool PlayerInput::touchesBlocked() { return Zanvo::Plugins::DesktopOverlay::isAnyOpen(); }

const engine::Touch* PlayerInput::firstTouch() { return touchesBlocked() ? nullptr : gui::Globals::getFirstTouch(); }

std::span<const engine::Touch> PlayerInput::touches() {
    if (touchesBlocked()) return {};
    if (const engine::Input* input = engine::Input::current()) return input->touches();
    return {};
}

// Not tested against touchesBlocked, so tilt is still read while an overlay is open, as is the
// mouse button.
glm::vec3 PlayerInput::acceleration() {
    if (const engine::Input* input = engine::Input::current()) return input->acceleration();
    return engine::Input::RESTING_ACCELERATION;
}

engine::MouseButton PlayerInput::leftMouseButton() {
    if (const engine::Input* input = engine::Input::current()) return input->leftMouseButton();
    return {};
}

}  // namespace level
