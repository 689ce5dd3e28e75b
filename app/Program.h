#pragma once

#include "app/ProgramOptions.h"

#include "engine/Engine.h"
#include "engine/input/InputTimeline.h"

#include <cstddef>
#include <optional>

namespace engine {
class GlRenderer;
class GlWindow;
}

namespace app {

class FrameStatistics;

// The program around the game: reads the command line, picks the backends, opens the settings
// store and runs the main loop until the window closes, the game quits or the frame/time limit
// is reached.
class Program {
public:
    // The whole program; returns the process exit status (2 for a bad command line, 1 when it
    // cannot start, 0 otherwise).
    static int main(int argc, char** argv);

    explicit Program(ProgramOptions options);
    int run();

    // The scene a run starts at when no --scene or --level is given; until the menu scene
    // exists, the test course is opened instead.
    static constexpr const char* START_SCENE = "startup";
    static constexpr const char* MENU_SCENE = "mainmenu";
    // Headless runs without --frame-time step by this many seconds per frame.
    static constexpr double DEFAULT_HEADLESS_FRAME_TIME = 1.0 / 60.0;
    // --benchmark: the script it flies (under the data folder), how long, and how many frames
    // of each measurement are left out while caches fill.
    static constexpr const char* BENCHMARK_INPUT = "input/testcourse-goal.json";
    static constexpr long long BENCHMARK_FRAMES = 800;
    static constexpr int BENCHMARK_WARM_UP_FRAMES = 10;
    static constexpr int BENCHMARK_CLEAR_FRAMES = 300;

private:
    // Opens the window (or not), sets up the backends and runs the main loop.
    int play();
    engine::EngineDef engineDef() const;
    // Loads the first scene (or starts the chosen level); false, logged, when it cannot.
    bool start(engine::Engine& engine) const;
    bool frameLimitReached(long long framesRun, double realSeconds) const;
    // --export-progress or --import-progress instead of a run: 0, or 1 with the reason printed.
    int transferProgress(const std::string& settingsPath) const;
    void reportBenchmark(const engine::GlWindow& window, const engine::GlRenderer& renderer,
                         const FrameStatistics& course, const FrameStatistics& clear,
                         std::optional<double> startUpSeconds, std::size_t drawCalls, std::size_t triangles) const;

    ProgramOptions options_;
    engine::InputTimeline script_;  // empty without --input
};

}  // namespace app
