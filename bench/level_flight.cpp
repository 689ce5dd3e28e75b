// The test course flown headless with its scripted flick and steering, physics included: how
// much faster than real time a whole flight simulates, and what one physics step of the course
// with the disc costs.
#include "level/LevelLauncher.h"

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/EngineRegistration.h"
#include "engine/Log.h"
#include "engine/SettingsStore.h"
#include "engine/input/Input.h"
#include "engine/input/InputTimeline.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Screen.h"
#include "game/GameController.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr double FRAME = 1.0 / 60.0;

// One run of the course: engine, null renderer, physics, the checked-in input script.
struct CourseRun {
    engine::Engine engine;
    engine::NullRenderer renderer;
    engine::PhysicsWorld physics;
    engine::Input input;
    std::unique_ptr<engine::ScriptedInput> script;

    explicit CourseRun(engine::ComponentRegistry& registry)
        : engine(engine::EngineDef{TARNWICK_DATA_DIR, 1, &registry}), physics(engine) {
        engine::registerEngineAssetLoaders(engine);
        engine::DataError error;
        auto timeline = engine::InputTimeline::load(std::string(TARNWICK_DATA_DIR) + "/" +
                                                        level::LevelLauncher::TEST_COURSE_INPUT,
                                                    error);
        script = std::make_unique<engine::ScriptedInput>(engine, input, timeline ? *timeline : engine::InputTimeline{});
        engine.setInputBackend(script.get());
        level::LevelLauncher::startScene(engine, level::LevelLauncher::TEST_COURSE_SCENE);
    }
    ~CourseRun() {
        engine.setInputBackend(nullptr);
        engine.clear();
    }
};

engine::ComponentRegistry& registry() {
    static engine::ComponentRegistry* r = [] {
        auto* reg = new engine::ComponentRegistry();
        level::LevelLauncher::registerComponents(*reg);
        engine::Log::setConsoleQuiet(true);
        engine::Screen::setSize(1136, 640);
        return reg;
    }();
    return *r;
}

void BM_CourseFlight60Seconds(benchmark::State& state) {
    const int frames = static_cast<int>(60.0 / FRAME);
    for (auto _ : state) {
        state.PauseTiming();
        game::GameController::destroyInstance();
        engine::SettingsStore::setCurrent(engine::SettingsStore::openInMemory());
        auto run = std::make_unique<CourseRun>(registry());
        state.ResumeTiming();
        for (int i = 0; i < frames; ++i) run->engine.runFrame(FRAME);
        state.PauseTiming();
        run.reset();
        state.ResumeTiming();
    }
    // Simulated seconds per second of CPU: the "faster than real time" factor.
    state.counters["x_real_time"] =
        benchmark::Counter(60.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CourseFlight60Seconds)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CourseStepWithDisc(benchmark::State& state) {
    game::GameController::destroyInstance();
    engine::SettingsStore::setCurrent(engine::SettingsStore::openInMemory());
    CourseRun run(registry());
    // Fly into the course so the disc is moving among the level objects.
    for (int i = 0; i < 300; ++i) run.engine.runFrame(FRAME);
    for (auto _ : state) run.physics.step(0.025f);
}
BENCHMARK(BM_CourseStepWithDisc)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
