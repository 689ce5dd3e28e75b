/*
 * Answers where the fingers are and how the device is tilted from the installed GUI input and one
 * replaceable acceleration source, with fixed fallbacks when either is absent.
 */
#include "level/volisk/PlayerInput.h"

#include <utility>

namespace level {

namespace {

PlayerInput::AccelerationSource& accelerationSource() {
    // Function-local, so it is constructed on first use.
    static PlayerInput::AccelerationSource source;
    return source;
}

}  // namespace

std::span<const gui::PlatformTouch> PlayerInput::touches() {
    gui::GuiInput* input = gui::GuiInput::installed();
    if (!input) return {};
    return input->touches();
}

glm::vec3 PlayerInput::acceleration() {
    if (accelerationSource()) return accelerationSource()();
    return {0.0f, 0.0f, -1.0f};
}

void PlayerInput::setAccelerationSource(AccelerationSource source) { accelerationSource() = std::move(source); }

}  // namespace level
