/*
 * Registers the component types of all layers and puts a running engine into a level. A start by
 * world and level checks the catalogue indexes and then the scene file, stores the choice in
 * GameController and lets its startGame do the loading. Opening a scene by name goes straight to
 * the engine without consulting the catalogue.
 */
#include "level/LevelLauncher.h"

#include "level/LevelComponents.h"

#include "game/GameComponents.h"
#include "game/GameController.h"
#include "menu/MenuComponents.h"
#include "menu/gui/GuiComponents.h"

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/EngineRegistration.h"
#include "engine/Log.h"

namespace level {

void LevelLauncher::registerComponents(engine::ComponentRegistry& registry) {
    engine::registerEngineComponents(registry);
    gui::registerGuiComponents(registry);
    menu::registerMenuComponents(registry);
    registerLevelComponents(registry);
    // Last: the game's start-up stand-ins take only names no layer above has registered.
    game::registerGameComponents(registry);
}

bool LevelLauncher::start(engine::Engine& engine, int world, int level) {
    game::GameController& gc = game::GameController::getInstance();
    if (world < 0 || world >= gc.getWorldCount() || level < 0 || level >= gc.getLevelCount(world)) {
        engine::Log::error("There is no level " + std::to_string(level) + " in world " + std::to_string(world));
        return false;
    }
    const std::string scene = gc.getSceneNameForLevel(world, level);
    std::string reason;
    if (!engine.dataFolder().resolve("scenes/" + scene + ".json", reason)) {
        engine::Log::error("The scene '" + scene + "' of world " + std::to_string(world) + " level " +
                           std::to_string(level) + " cannot be read: " + reason);
        return false;
    }
    // Both checks come first, so a refused level leaves the current choice as it was.
    gc.setCurrentWorldAndLevel(world, level);
    gc.startGame();
    // The load screen counts as success too, since the level's own scene follows from there.
    return engine.isLoadingScene() || engine.sceneName() == "loading";
}

bool LevelLauncher::startScene(engine::Engine& engine, const std::string& scene) { return engine.loadScene(scene); }

}  // namespace level
