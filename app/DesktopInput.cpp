#include "app/DesktopInput.h"

#include "engine/Log.h"
#include "engine/gl/GlWindow.h"
#include "engine/input/Input.h"

#include <SDL.h>

namespace app {

DesktopInput::DesktopInput(engine::GlWindow& window, engine::Input& input) : window_(window), input_(input) {
    state_.windowSize = {window.width(), window.height()};
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        engine::Log::warning(std::string("Game controllers are not available: ") + SDL_GetError());
    }
    listenerId_ = window_.addEventListener([this](const SDL_Event& event) {
        if (event.type == SDL_CONTROLLERDEVICEADDED && SDL_IsGameController(event.cdevice.which)) {
            // Controllers send stick events only once opened; SDL keeps them open until quit.
            if (SDL_GameControllerOpen(event.cdevice.which) == nullptr) {
                engine::Log::warning(std::string("Cannot open a game controller: ") + SDL_GetError());
            }
        }
        for (const engine::InputChange& change : engine::translateSdlEvent(event, state_)) {
            input_.apply(change);
        }
    });
}

DesktopInput::~DesktopInput() {
    window_.removeEventListener(listenerId_);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void DesktopInput::poll() {
    window_.pollEvents();
    input_.beginFrame();
}

}  // namespace app
