#include "level/input/PlayerInput.h"

#include "engine/input/Input.h"

namespace level {

std::span<const gui::PlatformTouch> PlayerInput::touches() {
    gui::GuiInput* input = gui::GuiInput::installed();
    if (!input) return {};
    return input->touches();
}

glm::vec3 PlayerInput::acceleration() {
    if (engine::Input* input = engine::Input::current()) return input->acceleration();
    return engine::Input::RESTING_ACCELERATION;
}

}  // namespace level
