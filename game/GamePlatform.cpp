/*
 * Passes scene loads and volume on to the engine and keeps the scene loader and the antialiasing
 * request in one process-wide state, where a loader that is set takes precedence over the running
 * engine.
 */
#include "game/GamePlatform.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/audio/AudioListener.h"

#include <utility>

namespace game {

namespace {

struct PlatformState {
    GamePlatform::SceneLoader loader;
    int antialiasing = 0;
};

// Created on first use, so it is ready even when called during static initialisation.
PlatformState& state() {
    static PlatformState s;
    return s;
}

}  // namespace

void GamePlatform::requestSceneLoad(const std::string& scene) {
    if (state().loader) {
        state().loader(scene);
        return;
    }
    if (engine::Engine* current = engine::Engine::currentOrNull()) {
        current->loadScene(scene);
        return;
    }
    // The request is dropped here, not queued for a later engine.
    engine::Log::error("Cannot load scene " + scene + ": no engine is running");
}

void GamePlatform::setSceneLoader(SceneLoader loader) { state().loader = std::move(loader); }

void GamePlatform::setMasterVolume(float volume) { engine::AudioListener::setVolume(volume); }

float GamePlatform::masterVolume() { return engine::AudioListener::volume(); }

void GamePlatform::setAntialiasing(int samples) { state().antialiasing = samples; }

int GamePlatform::antialiasing() { return state().antialiasing; }

}  // namespace game
