#pragma once

#include "engine/Engine.h"
#include "engine/SettingsStore.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"

#include "support/DirectInput.h"

#include <glm/vec2.hpp>

namespace services_test {

// An engine with input the test drives and an in-memory settings store: enough for the desktop
// bridges' overlays, receivers and stored answers.
class ServicesScene {
public:
    static constexpr double FRAME = 1.0 / 60.0;

    explicit ServicesScene(engine::EngineDef def = {}) : engine(std::move(def)), direct(input) {
        engine::Screen::setSize(960, 640);
        engine::SettingsStore::setCurrent(engine::SettingsStore::openInMemory());
        engine.setInputBackend(&direct);
        engine.runFrame(FRAME);
    }
    ~ServicesScene() {
        engine.clear();
        engine::SettingsStore::setCurrent(nullptr);
    }

    // A click: the finger goes down in one frame and up in the next.
    void click(glm::vec2 position) {
        input.apply(engine::InputChange::fingerDown(0, position));
        engine.runFrame(FRAME);
        input.apply(engine::InputChange::fingerUp(0, position));
        engine.runFrame(FRAME);
        engine.runFrame(FRAME);
    }

    engine::Engine engine;
    engine::Input input;
    test_support::DirectInput direct;
};

}  // namespace services_test
