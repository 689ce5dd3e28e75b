#include "app/Program.h"

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SettingsStore.h"
#include "engine/input/Input.h"
#include "engine/input/InputTimeline.h"
#include "engine/input/RecordingInput.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/Screen.h"
#include "game/GameComponents.h"
#include "menu/gui/GuiComponents.h"
#include "services/analytics/FlurryAnalyticsDesktop.h"
#include "services/utility/Utility.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace app {

int Program::main(int argc, char** argv) {
    std::vector<std::string> args(argv, argv + argc);
    ParseResult parsed = parseProgramOptions(args, TARNWICK_DEFAULT_DATA_DIR, TARNWICK_DEFAULT_CONTENT_DIR, TARNWICK_VERSION);
    if (parsed.action == ParseResult::Action::Exit) {
        std::fputs(parsed.output.c_str(), parsed.exitCode == 0 ? stdout : stderr);
        return parsed.exitCode;
    }
    return Program(std::move(parsed.options)).run();
}

Program::Program(ProgramOptions options) : options_(std::move(options)) {}

int Program::run() {
    if (options_.quiet) engine::Log::setConsoleLevel(engine::LogLevel::Warning);
    if (!options_.logFile.empty() && !engine::Log::setFile(options_.logFile)) {
        std::fprintf(stderr, "tarnwick: cannot open the log file %s\n", options_.logFile.c_str());
        return 1;
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(options_.dataDir, ec)) {
        engine::Log::error("The data folder " + options_.dataDir +
                           " does not exist or is not a folder (give it with --data DIR)");
        return 1;
    }
    // A script that cannot be read is a bad command line: say so before anything starts.
    if (!options_.inputFile.empty()) {
        engine::DataError error;
        std::optional<engine::InputTimeline> timeline = engine::InputTimeline::load(options_.inputFile, error);
        if (!timeline) {
            std::fprintf(stderr, "tarnwick: --input: %s\n", error.message().c_str());
            return 2;
        }
        script_ = std::move(*timeline);
    }
    if (!options_.seedGiven) {
        options_.seed = std::random_device{}();
    }
    Zanvo::Plugins::Utility::SetBundleVersion(TARNWICK_VERSION);
    if (!options_.analyticsLogFile.empty() &&
        !Zanvo::Common::FlurryAnalytics::FlurryAnalyticsDesktop::setEventLogFile(options_.analyticsLogFile)) {
        engine::Log::error("Cannot open the analytics log file " + options_.analyticsLogFile);
        return 1;
    }
    std::string settingsPath =
        options_.settingsFile.empty() ? engine::SettingsStore::defaultPath() : options_.settingsFile;
    engine::SettingsStore::setCurrent(engine::SettingsStore::open(settingsPath));

    if (!options_.headless) {
        // The window renderer arrives with the on-screen work; until then every run is headless.
        engine::Log::warning("No window renderer is built into this version: running headless");
        options_.headless = true;
    }
    return runHeadless();
}

bool Program::frameLimitReached(long long framesRun, double realSeconds) const {
    if (options_.frames && framesRun >= *options_.frames) return true;
    if (options_.runTime && realSeconds >= *options_.runTime) return true;
    return false;
}

int Program::runHeadless() {
    engine::Screen::setSize(options_.screenWidth, options_.screenHeight);

    engine::EngineDef def;
    def.dataFolder = options_.dataDir;
    def.seed = options_.seed;
    if (!options_.contentDir.empty()) {
        std::error_code ec;
        if (std::filesystem::is_directory(options_.contentDir, ec)) {
            def.contentFolders.push_back(options_.contentDir);
        } else {
            engine::Log::warning("The content folder " + options_.contentDir +
                                 " is missing: textures, meshes and sounds show as placeholders");
        }
    }
    engine::Engine engine(def);
    engine::NullRenderer renderer(engine);
    engine.setRenderBackend(&renderer);
    engine::PhysicsWorld physics(engine);
    engine::Input input;
    engine::ScriptedInput scripted(engine, input, script_);
    engine::RecordingInput recording(engine, input, scripted);
    const bool record = !options_.recordInputFile.empty();
    engine.setInputBackend(record ? static_cast<engine::InputBackend*>(&recording) : &scripted);

    // Higher layers first: the game registers stand-ins only for names no one has taken.
    engine::registerPhysicsComponents(engine.registry());
    gui::registerGuiComponents(engine.registry());
    game::registerGameComponents(engine.registry());

    std::string scene = options_.scene.empty() ? START_SCENE : options_.scene;
    if (!engine.loadScene(scene)) {
        engine::Log::error("Cannot start: the scene \"" + scene + "\" could not be loaded from " + options_.dataDir);
        return 1;
    }
    if (!options_.frames && !options_.runTime) {
        engine::Log::warning("A headless run without --frames or --run-time goes on until the game quits");
    }

    const double frameTime = options_.frameTime.value_or(DEFAULT_HEADLESS_FRAME_TIME);
    const auto started = std::chrono::steady_clock::now();
    long long framesRun = 0;
    while (true) {
        double real = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        if (frameLimitReached(framesRun, real) || engine.quitRequested()) break;
        engine.runFrame(frameTime);
        ++framesRun;
    }
    engine::Log::info("Ran " + std::to_string(framesRun) + " frames headless, scene \"" + engine.sceneName() + "\"");
    engine.clear();
    if (record) {
        std::string error;
        if (!recording.recorder().timeline().save(options_.recordInputFile, error)) {
            engine::Log::error("Cannot write the recorded input to " + options_.recordInputFile + ": " + error);
            return 1;
        }
    }
    return 0;
}

}  // namespace app
