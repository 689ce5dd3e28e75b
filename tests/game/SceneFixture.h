#pragma once

#include "GameFixture.h"

#include "game/GameComponents.h"
#include "game/startup/LoadScreenBehaviour.h"

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/EngineRegistration.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/Screen.h"
#include "menu/gui/GuiComponents.h"
#include "menu/gui/Globals.h"

#include <memory>

namespace game_test {

// The house keeper's music controller belongs to the menu layer above the game; start-up only
// needs something of that name to create.
class MusicControllerDouble : public engine::Component {};

// A headless engine on the shipped data folder with every component the start-up scenes use,
// on top of a game run on a real settings file. Scene loads go to the engine.
class SceneFixture : public GameFixture {
protected:
    static constexpr double FRAME = 1.0 / 60.0;

    void SetUp() override {
        GameFixture::SetUp();
        game::GamePlatform::setSceneLoader({});
        engine::Screen::setSize(960, 640);
        gui::Globals::screenType = gui::ScreenType::_Uninitialized;
        game::LoadScreenBehaviour::setCurrentTip(-1);
        engine::registerRenderComponents(registry);
        gui::registerGuiComponents(registry);
        registry.add<MusicControllerDouble>("MusicController");
        game::registerGameComponents(registry);
        engine::EngineDef def;
        def.dataFolder = TARNWICK_DATA_DIR;
        def.seed = 7;
        def.registry = &registry;
        engine_ = std::make_unique<engine::Engine>(def);
        engine::registerEngineAssetLoaders(*engine_);
        renderer_ = std::make_unique<engine::NullRenderer>();
        engine_->setRenderBackend(renderer_.get());
    }

    void TearDown() override {
        engine_->clear();
        renderer_.reset();
        engine_.reset();
        engine::Screen::setSize(engine::Screen::DEFAULT_WIDTH, engine::Screen::DEFAULT_HEIGHT);
        gui::Globals::screenType = gui::ScreenType::_Uninitialized;
        GameFixture::TearDown();
    }

    engine::Engine& engine() { return *engine_; }

    void frames(int count, double seconds = FRAME) {
        for (int i = 0; i < count; ++i) engine_->runFrame(seconds);
    }

    // Loads a scene and runs the frame that switches to it.
    void enterScene(const std::string& name) {
        ASSERT_TRUE(engine_->loadScene(name)) << name;
        frames(1);
    }

    int objectsNamed(const std::string& name) const {
        int count = 0;
        for (engine::SceneObject* o : engine_->objects()) count += o->name() == name ? 1 : 0;
        return count;
    }

    engine::ComponentRegistry registry;

private:
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::NullRenderer> renderer_;
};

}  // namespace game_test
