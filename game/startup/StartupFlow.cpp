/*
 * Goes on to the main menu if its scene file resolves in the data folder, and otherwise logs that
 * and stays.
 */
#include "game/startup/StartupFlow.h"

#include "game/GameController.h"

#include "engine/Engine.h"
#include "engine/Log.h"

namespace game {

void StartupFlow::start() {
    std::string reason;
    if (!engine().dataFolder().resolve("scenes/mainmenu.json", reason)) {
        engine::Log::info("Start-up done; there is no main menu scene to go on to");
        return;
    }
    GameController::getInstance().loadMainMenu();
}

}  // namespace game
