#pragma once

#include <string>

namespace engine {
class ComponentRegistry;
class Engine;
}

namespace level {

// Starts a level in a running engine without the menus, for the program's direct start and
// for tests. The engine needs the level, menu, game, GUI, render and physics components
// registered (registerComponents does all of them) and a physics world.
class LevelLauncher {
public:
    // The course the tests and the first on-screen runs fly: a level scene of its own whose
    // one level root is LEVEL_ROOT, with a scripted flight that reaches its goal.
    static constexpr const char* TEST_COURSE_SCENE = "testcourse";
    static constexpr const char* TEST_COURSE_LEVEL_ROOT = "Level1";
    static constexpr const char* TEST_COURSE_INPUT = "input/testcourse-goal.json";

    // Every component type the game has, engine's and layers' alike: the one registration the
    // program makes (and the level tests make the same way).
    static void registerComponents(engine::ComponentRegistry& registry);

    // World and level of the catalogue, as the menus start them: GameController picks the
    // scene and the load screen loads it. False (logged) for a level the catalogue lacks or a
    // scene that cannot be read.
    static bool start(engine::Engine& engine, int world, int level);
    // A level scene opened directly: the level switched on in it is played. False (logged)
    // when the scene cannot be read.
    static bool startScene(engine::Engine& engine, const std::string& scene);
};

}  // namespace level
