#pragma once

#include "engine/InputBackend.h"
#include "engine/input/SdlInputTranslation.h"

namespace engine {
class GlWindow;
class Input;
}  // namespace engine

namespace app {

// The desktop's input each frame: drains the window's event queue (which also handles close,
// resize, F11 and F12) and hands what the player did to the engine's input as a phone would
// report it: the mouse as finger 0, arrow keys and a game controller's stick as tilt, Escape as
// the back key.
class DesktopInput : public engine::InputBackend {
public:
    DesktopInput(engine::GlWindow& window, engine::Input& input);
    ~DesktopInput() override;
    DesktopInput(const DesktopInput&) = delete;
    DesktopInput& operator=(const DesktopInput&) = delete;

    void poll() override;

private:
    engine::GlWindow& window_;
    engine::Input& input_;
    engine::SdlInputState state_;
    int listenerId_;
};

}  // namespace app
