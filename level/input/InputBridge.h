#pragma once

#include "menu/gui/GuiInput.h"

#include <vector>

namespace engine {
class Input;
}

namespace level {

// Hands the engine's input (a window's or a script's) to the GUI side: the shared touch, the
// tap steering zones and the orientation watcher read the touches through it. Install it with
// gui::GuiInput::install while it lives.
class InputBridge final : public gui::GuiInput {
public:
    explicit InputBridge(const engine::Input& input) : input_(input) {}

    std::span<const gui::PlatformTouch> touches() const override;
    gui::DeviceOrientation deviceOrientation() const override;

private:
    const engine::Input& input_;
    mutable std::vector<gui::PlatformTouch> touches_;
};

}  // namespace level
