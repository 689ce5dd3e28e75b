#include "level/input/PlayerInput.h"

#include "engine/input/Input.h"

namespace level {

std::span<const engine::Touch> PlayerInput::touches() {
    if (const engine::Input* input = engine::Input::current()) return input->touches();
    return {};
}

glm::vec3 PlayerInput::acceleration() {
    if (const engine::Input* input = engine::Input::current()) return input->acceleration();
    return engine::Input::RESTING_ACCELERATION;
}

engine::MouseButton PlayerInput::leftMouseButton() {
    if (const engine::Input* input = engine::Input::current()) return input->leftMouseButton();
    return {};
}

}  // namespace level
