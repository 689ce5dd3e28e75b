/*
 * Drives a whole game by touch for the menu tests and lets them question it between frames. SetUp
 * builds engine, physics and input around a temporary folder; TearDown takes them apart again, and
 * both reset the process-wide state that would otherwise leak from one test into the next.
 * Gestures such as tap and drag hand changes to the input and run a few frames themselves, so
 * their direct effects can be checked on the next line. Travel and scene loads take longer and are
 * waited for with runUntil.
 */
#pragma once

#include "menu/MenuComponents.h"
#include "menu/framework/MainMenuBehaviour.h"
#include "menu/framework/MenuCameraBehaviour.h"
#include "menu/gui/GuiComponents.h"
#include "menu/gui/Globals.h"
#include "menu/widgets/PopupBehaviour.h"

#include "game/GameComponents.h"
#include "game/GameController.h"
#include "game/GamePlatform.h"

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/SettingsStore.h"
#include "engine/audio/AudioAssets.h"
#include "engine/EngineRegistration.h"
#include "engine/gui/GuiText.h"
#include "engine/gui/GuiTexture.h"
#include "engine/input/Input.h"
#include "engine/input/InputChange.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/Screen.h"

#include "support/DirectInput.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace menu_test {

// A headless engine with physics on a copy of the shipped data folder (so a test can add a tiny
// level scene), every component the menu scenes use, a fresh settings file, fingers the test
// puts down itself, and a record of every scene load asked for. 1/60 s frames, fixed seed.
class MenuFixture : public ::testing::Test {
protected:
    static constexpr double FRAME = 1.0 / 60.0;
    // The tests give gestures in pixels of this screen, so (568, 320) is its middle. Another size
    // would change what those literal points hit.
    static constexpr int SCREEN_WIDTH = 1136;
    static constexpr int SCREEN_HEIGHT = 640;

    void SetUp() override {
        // mkdtemp overwrites the six X's in place, hence the writable string; the unique name
        // keeps tests that run at the same time apart.
        std::string pattern = (std::filesystem::temp_directory_path() / "tarnwick-menu-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        data_ = folder_ / "data";
        // Without the recursive option only the files directly in the folder would be copied, and
        // the scenes lie one level down.
        std::filesystem::copy(TARNWICK_DATA_DIR, data_, std::filesystem::copy_options::recursive);
        // The controller is one per process, so what an earlier test did to it would otherwise
        // still show here.
        game::GameController::destroyInstance();
        menu::MainMenuBehaviour::resetRun();
        engine::SettingsStore::setCurrent(engine::SettingsStore::open((folder_ / "settings.db").string()));
        engine::Screen::setSize(SCREEN_WIDTH, SCREEN_HEIGHT);
        gui::Globals::screenType = gui::ScreenType::_Uninitialized;
        engine::registerEngineComponents(registry_);
        gui::registerGuiComponents(registry_);
        menu::registerMenuComponents(registry_);
        game::registerGameComponents(registry_);
        engine::EngineDef def;
        def.dataFolder = data_;
        def.seed = 7;
        def.registry = &registry_;
        engine_ = std::make_unique<engine::Engine>(def);
        physics_ = std::make_unique<engine::PhysicsWorld>(*engine_);
        input_ = std::make_unique<engine::Input>();
        direct_ = std::make_unique<test_support::DirectInput>(*input_);
        engine_->setInputBackend(direct_.get());
        // The name is recorded before the load is tried, so a load that fails is listed too. A
        // test calling the engine's loadScene directly bypasses this hook, which is why "startup"
        // does not appear in loads.
        game::GamePlatform::setSceneLoader([this](const std::string& scene) {
            loads.push_back(scene);
            engine_->loadScene(scene);
        });
    }

    // The scene loader goes first because it captures this fixture. The scene is cleared while
    // physics and input still exist, and direct_ goes before the input_ it was built on.
    void TearDown() override {
        game::GamePlatform::setSceneLoader({});
        engine_->setInputBackend(nullptr);
        engine_->clear();
        physics_.reset();
        engine_.reset();
        direct_.reset();
        input_.reset();
        game::GameController::destroyInstance();
        engine::SettingsStore::setCurrent(nullptr);
        engine::Screen::setSize(engine::Screen::DEFAULT_WIDTH, engine::Screen::DEFAULT_HEIGHT);
        gui::Globals::screenType = gui::ScreenType::_Uninitialized;
        std::error_code ec;
        // With the error code a folder that cannot be removed is ignored instead of throwing out
        // of TearDown.
        std::filesystem::remove_all(folder_, ec);
    }

    // A level scene of nothing but a camera, standing in for a world's course.
    void addLevelScene(const std::string& name) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // any scene load can read it.
        std::ofstream(data_ / "scenes" / (name + ".json"))
            << R"({"objects": [{"name": "Level Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]}]})";
    }

    engine::Engine& engine() { return *engine_; }
    // Fetched anew on each call, because a test may destroy the instance midway; do not keep the
    // reference across destroyInstance.
    game::GameController& gc() { return game::GameController::getInstance(); }

    void frames(int count) {
        for (int i = 0; i < count; ++i) engine_->runFrame(FRAME);
    }
    // Runs frames until the condition holds; false when it did not within the limit.
    bool runUntil(const std::function<bool()>& done, int limit = 600) {
        // The condition is tested before each frame, so one that already holds costs no frame. The
        // default 600 frames are 10 simulated seconds.
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            engine_->runFrame(FRAME);
        }
        return done();
    }

    void tap(const glm::vec2& at) {
        // The finger rests for two frames and two more follow its release, so a tap always
        // advances the game by four frames.
        input_->apply(engine::InputChange::fingerDown(0, at));
        frames(2);
        input_->apply(engine::InputChange::fingerUp(0, at));
        frames(2);
    }
    void drag(const glm::vec2& from, const glm::vec2& to) {
        input_->apply(engine::InputChange::fingerDown(0, from));
        frames(1);
        // Four equal moves, one per frame: from x 700 to 300 the finger passes 600, 500 and 400
        // before it arrives.
        for (int i = 1; i <= 4; ++i) {
            input_->apply(engine::InputChange::fingerMove(0, from + (to - from) * (static_cast<float>(i) / 4.0f)));
            frames(1);
        }
        input_->apply(engine::InputChange::fingerUp(0, to));
        frames(2);
    }
    void pressBack() {
        input_->apply(engine::InputChange::backKey());
        frames(1);
    }

    // Null in a scene without a menu camera. The popup helpers and idleAt allow for that, so they
    // can be polled while scenes change.
    menu::MenuCameraBehaviour* camera() { return engine_->findObjectOfType<menu::MenuCameraBehaviour>(); }
    menu::PopupBehaviour* popup() { return camera() ? camera()->getPopup() : nullptr; }
    bool popupShown() { return popup() && popup()->isVisible(); }
    std::string popupHeader() { return popupShown() && popup()->headerText ? popup()->headerText->text() : ""; }
    std::string popupText() { return popupShown() && popup()->mainText ? popup()->mainText->text() : ""; }

    static glm::vec2 centre(const engine::ScreenRect& r) { return {r.x + r.width / 2.0f, r.y + r.height / 2.0f}; }
    // The popup's OK (plain or wide) or Cancel, whichever is shown.
    void tapPopupOk() {
        menu::PopupBehaviour* p = popup();
        ASSERT_TRUE(p && p->isVisible());
        // The wide button wins when it is active; otherwise the plain one is taken, and the next
        // check fails if that is hidden as well.
        engine::GuiTexture* ok = p->okLargeButton && p->okLargeButton->sceneObject().activeInHierarchy() ? p->okLargeButton : p->okButton;
        ASSERT_TRUE(ok && ok->sceneObject().activeInHierarchy());
        tap(centre(ok->screenRect()));
    }
    void tapPopupCancel() {
        menu::PopupBehaviour* p = popup();
        ASSERT_TRUE(p && p->isVisible() && p->cancelButton->sceneObject().activeInHierarchy());
        tap(centre(p->cancelButton->screenRect()));
    }
    // Where the menu camera sees a scene object.
    glm::vec2 onScreen(const std::string& objectPath) {
        // A missing object fails the test but still returns a point, one off the screen. The point
        // is right only for where the camera stands now, so take it again after the camera has
        // moved.
        engine::SceneObject* o = findPath(objectPath);
        EXPECT_NE(o, nullptr) << objectPath;
        if (!o) return {-1, -1};
        engine::Camera* cam = camera()->getComponent<engine::Camera>();
        const glm::vec3 p = cam->worldToScreenPoint(o->transform().position());
        return {p.x, p.y};
    }
    // "World0/Sign": an object by its name under a root object of that name.
    engine::SceneObject* findPath(const std::string& path) {
        // For "LevelSelect0/Sign/Buttons/Level1" the first slash is at 12 and the next at 17, so
        // the first child name is the 4 characters from 13, "Sign". A path without a slash is just
        // the root's name.
        std::size_t slash = path.find('/');
        engine::SceneObject* o = engine_->find(path.substr(0, slash));
        while (o && slash != std::string::npos) {
            const std::size_t next = path.find('/', slash + 1);
            const std::string name = path.substr(slash + 1, next == std::string::npos ? std::string::npos : next - slash - 1);
            engine::SceneObject* found = nullptr;
            for (engine::Transform* child : o->transform().children()) {
                // The search does not stop at a match, so among children of the same name the last
                // one is taken.
                if (child->sceneObject().name() == name) found = &child->sceneObject();
            }
            // A part that is not found leaves null here, which ends the walk and is what the
            // caller gets.
            o = found;
            slash = next;
        }
        return o;
    }
    // Null when the object or the component is missing; idleAt accepts that null and answers
    // false.
    template <class T> T* station(const std::string& name) {
        engine::SceneObject* o = engine_->find(name);
        return o ? o->getComponent<T>() : nullptr;
    }
    // At a station, arrived and with no popup in the way.
    bool idleAt(menu::MenuBehaviour* menu) {
        menu::MenuCameraBehaviour* cam = camera();
        return cam && menu && cam->getCurrentMenu() == menu && cam->getState() == menu::MenuCamState::Idle;
    }

    // From the start-up scene to the main menu with the welcome message dismissed.
    void startToMainMenu() {
        // Needs settings in which the welcome has not been shown yet, since it waits for a popup
        // before it goes on.
        ASSERT_TRUE(engine_->loadScene("startup"));
        ASSERT_TRUE(runUntil([&] { return engine_->sceneName() == "mainmenu"; }));
        ASSERT_TRUE(runUntil([&] { return popupShown(); }));
        while (popupShown()) tapPopupOk();
        ASSERT_TRUE(runUntil([&] { return idleAt(camera()->mainMenu); }));
    }

    std::vector<std::string> loads;
    // Declared before engine_, which holds a pointer to it: members are destroyed in reverse
    // order, so the registry outlives the engine.
    engine::ComponentRegistry registry_;
    std::filesystem::path folder_;
    std::filesystem::path data_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::PhysicsWorld> physics_;
    std::unique_ptr<engine::Input> input_;
    std::unique_ptr<test_support::DirectInput> direct_;
};

}  // namespace menu_test
