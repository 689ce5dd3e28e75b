/*
 * Turns SDL events into changes on the engine's input through a listener that stays registered
 * with the window for the object's lifetime. Each poll() drains the window's events, which runs
 * the listener, and then calls beginFrame(). The window and the input are held by reference and
 * must outlive the object.
 */
#include "app/DesktopInput.h"

#include "engine/Log.h"
#include "engine/gl/GlWindow.h"
#include "engine/input/Input.h"

#include <SDL.h>

namespace app {

DesktopInput::DesktopInput(engine::GlWindow& window, engine::Input& input) : window_(window), input_(input) {
    state_.windowSize = {window.width(), window.height()};
    state_.pixelSize = {window.drawableWidth(), window.drawableHeight()};
    // Failure is only a warning, since the mouse and keys do not need this subsystem.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        engine::Log::warning(std::string("Game controllers are not available: ") + SDL_GetError());
    }
    listenerId_ = window_.addEventListener([this](const SDL_Event& event) {
        // For this event `which` is a device index, as both controller calls expect, not an
        // instance id.
        if (event.type == SDL_CONTROLLERDEVICEADDED && SDL_IsGameController(event.cdevice.which)) {
            // Controllers send stick events only once opened; SDL keeps them open until quit.
            if (SDL_GameControllerOpen(event.cdevice.which) == nullptr) {
                engine::Log::warning(std::string("Cannot open a game controller: ") + SDL_GetError());
            }
        }
        // The window has read its real size before its listeners hear of the event.
        state_.windowSize = {window_.width(), window_.height()};
        state_.pixelSize = {window_.drawableWidth(), window_.drawableHeight()};
        // The event is const, so a copy is given the window's own size, the same numbers as
        // state_.windowSize.
        SDL_Event seen = event;
        if (seen.type == SDL_WINDOWEVENT && seen.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            seen.window.data1 = window_.width();
            seen.window.data2 = window_.height();
        }
        for (const engine::InputChange& change : engine::translateSdlEvent(seen, state_)) {
            input_.apply(change);
        }
    });
}

DesktopInput::~DesktopInput() {
    // The listener captures `this`, so it must be gone before the object is.
    window_.removeEventListener(listenerId_);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void DesktopInput::poll() {
    window_.pollEvents();
    input_.beginFrame();
}

}  // namespace app
