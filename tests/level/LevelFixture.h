#pragma once

#include "level/LevelLauncher.h"
#include "level/controller/GameSceneController.h"
#include "level/volisk/VoliskBehaviour.h"

#include "game/GameController.h"
#include "game/GamePlatform.h"
#include "menu/gui/Globals.h"

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/LogCapture.h"
#include "engine/SettingsStore.h"
#include "engine/input/Input.h"
#include "engine/input/InputTimeline.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

#include "support/DirectInput.h"
#include "support/GameGlobalsReset.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>

namespace level_test {

// Keeps what the level controller shows.
class RecordingScreens : public level::LevelScreens {
public:
    std::vector<bool> levelStarts;  // throwTextOnly of each start banner
    std::vector<level::LevelResult> results;
    std::vector<game::TrophyReferenceId> popups;
    int starCount = 0;
    bool pauseButtonActive = false;

    engine::Routine showLevelStart(bool throwTextOnly) override {
        levelStarts.push_back(throwTextOnly);
        return LevelScreens::showLevelStart(throwTextOnly);
    }
    void setPauseButtonActive(bool active) override { pauseButtonActive = active; }
    void showTrophyPopup(game::TrophyReferenceId trophy) override { popups.push_back(trophy); }
    void setStarCount(int stars) override { starCount = stars; }
    engine::Routine showLevelComplete(level::LevelResult result) override {
        results.push_back(result);
        return LevelScreens::showLevelComplete(std::move(result));
    }
};

// A headless engine with physics on the shipped data folder and the built content, every
// component a level uses, a
// real settings file in a fresh temporary folder and input the test applies frame by frame (at
// a fixed 1/60 s frame time and a fixed seed).
class LevelFixture : public test_support::GameGlobalsReset {
protected:
    static constexpr double FRAME = 1.0 / 60.0;
    static constexpr int SCREEN_WIDTH = 1136;
    static constexpr int SCREEN_HEIGHT = 640;

    void SetUp() override {
        openStore();
        engine::Screen::setSize(SCREEN_WIDTH, SCREEN_HEIGHT);
        level::LevelLauncher::registerComponents(registry);
        startEngine(TARNWICK_DATA_DIR);
    }

    void TearDown() override {
        stopEngine();
        reset();
    }

    // A fresh engine on a data folder, with its physics world and input; the settings and the
    // game run stay.
    void startEngine(const std::filesystem::path& dataFolder, bool withContent = true) {
        stopEngine();
        engine::EngineDef def;
        def.dataFolder = dataFolder;
        // The meshes, textures and level scenes the build makes, so that what a frame shows is
        // the real look.
        if (withContent) def.contentFolders.push_back(TARNWICK_GENERATED_DATA_DIR);
        def.seed = 7;
        def.registry = &registry;
        engine_ = std::make_unique<engine::Engine>(def);
        world_ = std::make_unique<engine::PhysicsWorld>(*engine_);
        input_ = std::make_unique<engine::Input>();
        direct_ = std::make_unique<test_support::DirectInput>(*input_);
        engine_->setInputBackend(direct_.get());
    }

    void stopEngine() {
        if (!engine_) return;
        engine_->setInputBackend(nullptr);
        engine_->clear();
        world_.reset();
        engine_.reset();
        scripted_.reset();
        direct_.reset();
        input_.reset();
    }

    // A copy of the shipped data folder to change scenes in; the scene given is replaced.
    std::filesystem::path copyOfData(const std::string& scene = {}, const std::string& sceneText = {}) {
        std::filesystem::path copy = folder_ / ("data" + std::to_string(++copies_));
        std::filesystem::copy(TARNWICK_DATA_DIR, copy, std::filesystem::copy_options::recursive);
        if (!scene.empty()) std::ofstream(copy / "scenes" / (scene + ".json")) << sceneText;
        return copy;
    }

    // The course's scene text. Copied in as the catalogue's first level it would open with the
    // tutorial, which only the tutorial's own tests want; the others fly without it.
    static std::string courseText(bool withTutorial = false) {
        std::ifstream in(std::string(TARNWICK_DATA_DIR) + "/scenes/testcourse.json");
        std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const std::string tutorial = "\"tutorialTemplate\": \"Level/Tutorial\",";
        if (const auto at = text.find(tutorial); !withTutorial && at != std::string::npos) text.erase(at, tutorial.size());
        return text;
    }

    void openStore() { engine::SettingsStore::setCurrent(engine::SettingsStore::open(folder_.file("settings.db"))); }

    // The settings as the next run of the program reads them.
    void reopenStore() {
        game::GameController::destroyInstance();
        engine::SettingsStore::setCurrent(nullptr);
        openStore();
    }

    engine::Engine& engine() { return *engine_; }
    engine::Input& input() { return *input_; }
    engine::PhysicsWorld& physics() { return *world_; }
    engine::SettingsStore& store() { return engine::SettingsStore::current(); }
    game::GameController& gc() { return game::GameController::getInstance(); }

    void frames(int count) {
        for (int i = 0; i < count; ++i) engine_->runFrame(FRAME);
    }

    // Opens the test course directly and runs its first frames: the disc waits at the spawn point.
    void openCourse(const std::string& scene = level::LevelLauncher::TEST_COURSE_SCENE) {
        ASSERT_TRUE(level::LevelLauncher::startScene(*engine_, scene));
        frames(2);
        ASSERT_NE(controller(), nullptr);
        ASSERT_NE(disc(), nullptr);
        controller()->setScreens(&screens);
    }

    level::GameSceneController* controller() {
        engine::SceneObject* o = engine_->find("GameSceneController");
        return o ? o->getComponent<level::GameSceneController>() : nullptr;
    }
    level::VoliskBehaviour* disc() { return engine_->findObjectOfType<level::VoliskBehaviour>(); }
    engine::PhysicsBody& body() { return *disc()->getBody(); }
    glm::vec3 discPosition() { return disc()->transform().position(); }
    float horizontalSpeed() {
        glm::vec3 v = body().velocity();
        return std::sqrt(v.x * v.x + v.z * v.z);
    }

    glm::vec2 discOnScreen() {
        glm::vec3 p = engine::Camera::main()->worldToScreenPoint(discPosition());
        return {p.x, p.y};
    }

    // A finger put on the disc and drawn by `pixels` (screen x, y) over `moveFrames` frames,
    // then lifted: the flick the player throws with.
    void flick(glm::vec2 pixels, int moveFrames = 3) {
        glm::vec2 at = discOnScreen();
        input_->apply(engine::InputChange::fingerDown(0, at));
        frames(1);
        for (int i = 1; i <= moveFrames; ++i) {
            input_->apply(engine::InputChange::fingerMove(0, at + pixels * (static_cast<float>(i) / moveFrames)));
            frames(1);
        }
        input_->apply(engine::InputChange::fingerUp(0, at + pixels));
        frames(1);
    }

    void throwDisc() { flick({0.0f, 120.0f}); }

    // Plays an input script from the data folder instead of the test's own input.
    void useScript(const std::string& relativePath) {
        engine::DataError error;
        auto timeline = engine::InputTimeline::load(std::string(TARNWICK_DATA_DIR) + "/" + relativePath, error);
        ASSERT_TRUE(timeline.has_value()) << error.message();
        scripted_ = std::make_unique<engine::ScriptedInput>(*engine_, *input_, std::move(*timeline));
        engine_->setInputBackend(scripted_.get());
    }

    // Back to the test's own input after a script.
    void useDirectInput() { engine_->setInputBackend(direct_.get()); }

    // Holds a finger in the left (side < 0) or right steering zone for a number of frames.
    void steer(int side, int holdFrames, int finger = 1) {
        glm::vec2 at(side < 0 ? SCREEN_WIDTH * 0.1f : SCREEN_WIDTH * 0.9f, SCREEN_HEIGHT * 0.5f);
        input_->apply(engine::InputChange::fingerDown(finger, at));
        frames(holdFrames);
        input_->apply(engine::InputChange::fingerUp(finger, at));
        frames(1);
    }

    // Runs frames until `count` more physics steps have run.
    void steps(int count) {
        const std::uint64_t target = world_->stepCount() + static_cast<std::uint64_t>(count);
        while (world_->stepCount() < target) frames(1);
    }

    // Runs frames until the disc has left the flying states (or the frames run out).
    void flyUntilEnded(int maxFrames = 60 * 40) {
        for (int i = 0; i < maxFrames; ++i) {
            auto s = disc()->getState();
            if (s != level::VoliskBehaviour::State::Flying && s != level::VoliskBehaviour::State::FlyingInTunnel) return;
            frames(1);
        }
    }

    // Runs frames until the disc reaches the goal (or the frames run out).
    void flyUntilGoal(int maxFrames = 760) {
        for (int i = 0; i < maxFrames && !disc()->isGoalReached(); ++i) frames(1);
    }

    engine::ComponentRegistry registry;
    engine::LogCapture log;
    RecordingScreens screens;

private:
    test_support::TempFolder folder_{"tarnwick-level"};
    int copies_ = 0;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::PhysicsWorld> world_;
    std::unique_ptr<engine::Input> input_;
    std::unique_ptr<test_support::DirectInput> direct_;
    std::unique_ptr<engine::ScriptedInput> scripted_;
};

}  // namespace level_test
