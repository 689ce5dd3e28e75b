#pragma once

#include "menu/gui/GuiInput.h"

#include <vector>

namespace gui {

// The GUI's view of the engine's input (engine::Input::current()): what GuiInput::installed()
// gives when nothing else was installed, so the game reads the same touches the engine polled.
class EngineGuiInput : public GuiInput {
public:
    std::span<const PlatformTouch> touches() const override;
    DeviceOrientation deviceOrientation() const override;

    static EngineGuiInput& shared();

private:
    mutable std::vector<PlatformTouch> touches_;
};

}  // namespace gui
