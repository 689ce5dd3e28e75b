/*
 * Carries a run from the command line to the exit status. main() parses the options and hands them
 * to run(), which fills in defaults, loads the input script, sets up the services and makes the
 * settings store current, in that order. play() then builds the engine and its backends, loads the
 * first scene and steps frames until a limit, a quit or a closed window ends the loop. A progress
 * transfer leaves run() before a store is opened and never reaches play(). Benchmark runs share
 * the same loop, with measurements taken around each frame and a second, clear-only loop after it.
 */
#include "app/Program.h"

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/EngineRegistration.h"
#include "engine/Log.h"
#include "engine/SettingsStore.h"
#include "engine/settings/SettingsArchive.h"
#include "app/CommitTrace.h"
#include "app/DesktopInput.h"
#include "app/InstallLayout.h"
#include "app/FrameStatistics.h"
#include "engine/audio/DeferredAudio.h"
#include "engine/audio/MixerAudio.h"
#include "engine/library/CommonLibraryLogs.h"
#include "engine/library/ThreadPoolingPump.h"
#include "engine/gl/GlRenderer.h"
#include "engine/gl/GlWindow.h"
#include "engine/input/Input.h"
#include "engine/input/InputTimeline.h"
#include "engine/input/RecordingInput.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Screen.h"
#include "game/GameController.h"
#include "game/startup/HouseKeeperInit.h"
#include "level/LevelLauncher.h"
#include "services/advertising/AdColonyDesktop.h"
#include "services/analytics/FlurryAnalyticsDesktop.h"
#include "services/gamecenter/GameKitDesktop.h"

#include "ServiceSettings.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace app {

namespace {

// When main() was entered: start-up times count from here.
std::chrono::steady_clock::time_point processStart = std::chrono::steady_clock::now();

double secondsSince(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Processor time of the whole process, all threads.
double processorSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    // Whole seconds and nanoseconds are joined into one number: 2 s and 500000000 ns give 2.5.
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace

int Program::main(int argc, char** argv) {
    // The initializer of processStart ran during static initialization; setting it again makes
    // start-up time count from here.
    processStart = std::chrono::steady_clock::now();
    std::vector<std::string> args(argv, argv + argc);
    // The layout is found before parsing because the parser takes its two folders as arguments.
    const InstallLayout layout = InstallLayout::find(TARNWICK_DEFAULT_DATA_DIR, TARNWICK_DEFAULT_CONTENT_DIR);
    ParseResult parsed = parseProgramOptions(args, layout.dataDir, layout.contentDir, TARNWICK_VERSION);
    if (parsed.action == ParseResult::Action::Exit) {
        // Output that goes with status 0 belongs on stdout; with any other status it is an error
        // message and goes to stderr.
        std::fputs(parsed.output.c_str(), parsed.exitCode == 0 ? stdout : stderr);
        return parsed.exitCode;
    }
    return Program(std::move(parsed.options)).run();
}

Program::Program(ProgramOptions options) : options_(std::move(options)) {}

// Checks and prepares everything that needs no engine, then ends in transferProgress() or play().
// The order matters: the benchmark defaults may name the input file that is loaded next, and the
// settings store must be current before the control scheme is stored and the game starts. Failures
// here return 1, except an unreadable script, which returns 2 as a bad command line.
int Program::run() {
    if (options_.quiet) engine::Log::setConsoleLevel(engine::LogLevel::Warning);
    engine::CommonLibraryLogs::routeIntoEngineLog();
    if (!options_.logFile.empty() && !engine::Log::setFile(options_.logFile)) {
        std::fprintf(stderr, "tarnwick: cannot open the log file %s\n", options_.logFile.c_str());
        return 1;
    }
    std::error_code ec;
    // The error_code overload reports a missing or unreadable path as false instead of throwing.
    if (!std::filesystem::is_directory(options_.dataDir, ec)) {
        engine::Log::error("The data folder " + options_.dataDir +
                           " does not exist or is not a folder (give it with --data DIR)");
        return 1;
    }
    if (options_.benchmark) {
        // A benchmark flies the course the same way every time, as fast as it can be drawn,
        // and leaves the player's progress alone.
        // A level flies the replay its proof wrote; the test course its scripted flight.
        if (options_.inputFile.empty()) {
            // World 2, level 3 gives <dataDir>/replays/w2-l3.json. The level is dereferenced
            // without a test, so the options must hold one whenever they hold a world.
            options_.inputFile = options_.dataDir + "/" +
                                 (options_.world ? "replays/w" + std::to_string(*options_.world) + "-l" +
                                                       std::to_string(*options_.level) + ".json"
                                                 : std::string(BENCHMARK_INPUT));
        }
        // These defaults fill only what the command line left open. With a world given the scene
        // stays empty, as start() would ignore it anyway.
        if (options_.scene.empty() && !options_.world) options_.scene = level::LevelLauncher::TEST_COURSE_SCENE;
        if (!options_.frameTime) options_.frameTime = DEFAULT_HEADLESS_FRAME_TIME;
        // 800 frames at the default step of 1/60 s cover about 13.3 s of game time. A given
        // --run-time stands alone, without this frame limit.
        if (!options_.frames && !options_.runTime) options_.frames = BENCHMARK_FRAMES;
    }
    // A script that cannot be read is a bad command line: say so before anything starts.
    if (!options_.inputFile.empty()) {
        engine::DataError error;
        std::optional<engine::InputTimeline> timeline = engine::InputTimeline::load(options_.inputFile, error);
        if (!timeline) {
            std::fprintf(stderr, "tarnwick: --input: %s\n", error.message().c_str());
            return 2;
        }
        // play() hands this script to ScriptedInput. Without an input file it stays empty.
        script_ = std::move(*timeline);
    }
    if (!options_.seedGiven) {
        options_.seed = std::random_device{}();
    }
    Zanvo::Plugins::GameKitHandler::setBridge(std::make_unique<Zanvo::Plugins::GameKitDesktop>());
    if (options_.ads == "none") Zanvo::Plugins::AdColony::AdColonyDesktop::setVideosAvailable(false);
    game::HouseKeeperInit::setAnalyticsApiKey(ServiceSettings::ANALYTICS_API_KEY);
    game::HouseKeeperInit::setAdColonyIds(ServiceSettings::ADCOLONY_APP_ID, ServiceSettings::ADCOLONY_ZONE_ID);
    game::HouseKeeperInit::setChartboostIds(ServiceSettings::CHARTBOOST_APP_ID,
                                            ServiceSettings::CHARTBOOST_APP_SIGNATURE);
    if (!options_.analyticsLogFile.empty() &&
        !Zanvo::Common::FlurryAnalytics::FlurryAnalyticsDesktop::setEventLogFile(options_.analyticsLogFile)) {
        engine::Log::error("Cannot open the analytics log file " + options_.analyticsLogFile);
        return 1;
    }
    std::string settingsPath =
        options_.settingsFile.empty() ? engine::SettingsStore::defaultPath() : options_.settingsFile;
    // Returns before SettingsStore::open() is reached, so the transfer works on the settings file
    // while this run has no store open on it.
    if (!options_.exportProgressFile.empty() || !options_.importProgressFile.empty()) return transferProgress(settingsPath);
    std::string traceError;
    // A benchmark writes to memory unless a settings file was named, which it then uses like any
    // other run. Whichever store is chosen may come back wrapped in a CommitTrace.
    auto store = CommitTrace::wrapIfAsked(options_.benchmark && options_.settingsFile.empty()
                                              ? engine::SettingsStore::openInMemory()
                                              : engine::SettingsStore::open(settingsPath),
                                          traceError);
    if (!store) {
        engine::Log::error(traceError);
        return 1;
    }
    // Ownership passes on here, and `store` must not be used below.
    engine::SettingsStore::setCurrent(std::move(store));

    // An empty value keeps the scheme as it is. "tilt" selects Tilt, and anything else that got
    // through parsing selects Tap.
    if (!options_.controls.empty()) {
        game::GameController::storeControlScheme(options_.controls == "tilt" ? game::ControlScheme::Tilt
                                                                              : game::ControlScheme::Tap);
    }
    // Only a warning: the headless run goes on, and play() skips the screenshot because it has no
    // GlRenderer.
    if (options_.headless && options_.screenshotFrame) {
        engine::Log::warning("Screenshots are drawn by the window renderer: run without --headless "
                             "(under xvfb-run where there is no display) to get one");
    }
    return play();
}

// Runs one transfer and prints its result. When both files are given the export is done and the
// import is not, since the export branch returns either way.
int Program::transferProgress(const std::string& settingsPath) const {
    std::string error;
    if (!options_.exportProgressFile.empty()) {
        if (!engine::SettingsArchive::exportTo(settingsPath, options_.exportProgressFile, TARNWICK_PROGRESS_SECRET,
                                               error)) {
            std::fprintf(stderr, "tarnwick: --export-progress: %s\n", error.c_str());
            return 1;
        }
        std::printf("Progress written to %s\n", options_.exportProgressFile.c_str());
        return 0;
    }
    std::string backup;
    if (!engine::SettingsArchive::importFrom(options_.importProgressFile, settingsPath, TARNWICK_PROGRESS_SECRET,
                                             backup, error)) {
        std::fprintf(stderr, "tarnwick: --import-progress: %s; the progress is unchanged\n", error.c_str());
        return 1;
    }
    std::printf("Progress imported from %s", options_.importProgressFile.c_str());
    // The import fills `backup` with the path of the earlier progress. An empty one means there is
    // no such file to mention.
    if (!backup.empty()) std::printf("; the progress before is kept in %s", backup.c_str());
    std::printf("\n");
    return 0;
}

// Whichever limit is reached first ends the run, and with neither set this is always false. The
// count is of finished frames, tested before the next one starts, so a limit of 3 runs frames 0, 1
// and 2. The time limit is real time since the loop began, not game time.
bool Program::frameLimitReached(long long framesRun, double realSeconds) const {
    if (options_.frames && framesRun >= *options_.frames) return true;
    if (options_.runTime && realSeconds >= *options_.runTime) return true;
    return false;
}

engine::EngineDef Program::engineDef() const {
    engine::EngineDef def;
    def.dataFolder = options_.dataDir;
    engine::Log::info("Data from " + options_.dataDir + ", content from " + options_.contentDir);
    def.seed = options_.seed;
    // An empty content folder is accepted silently, while a named one that is missing gives a
    // warning. In both cases contentFolders stays empty and the run continues, unlike a missing
    // data folder, which run() refuses.
    if (!options_.contentDir.empty()) {
        std::error_code ec;
        if (std::filesystem::is_directory(options_.contentDir, ec)) {
            def.contentFolders.push_back(options_.contentDir);
        } else {
            engine::Log::warning("The content folder " + options_.contentDir +
                                 " is missing: textures, meshes and sounds show as placeholders");
        }
    }
    return def;
}

// A chosen world takes precedence over any scene name. As in run(), the level must be set whenever
// the world is. The backends and component types must already be in place, which play() sees to
// before calling this.
bool Program::start(engine::Engine& engine) const {
    if (options_.world) {
        if (!level::LevelLauncher::start(engine, *options_.world, *options_.level)) {
            engine::Log::error("Cannot start world " + std::to_string(*options_.world) + " level " +
                               std::to_string(*options_.level));
            return false;
        }
        return true;
    }
    std::string scene = options_.scene;
    // A player who just starts the game goes through start-up and the load screen to the menu.
    if (scene.empty()) scene = START_SCENE;
    if (!level::LevelLauncher::startScene(engine, scene)) {
        engine::Log::error("Cannot start: the scene \"" + scene + "\" could not be loaded from " + options_.dataDir);
        return false;
    }
    return true;
}

// Local variables own the window, engine and backends, and the engine gets plain pointers to the
// backends. Locals are destroyed in reverse order of declaration, so audio goes before the input
// objects, DesktopInput goes before the window its destructor still calls, and the window goes
// last. Moving a declaration changes that order.
int Program::play() {
    const bool headless = options_.headless;
    std::unique_ptr<engine::GlWindow> window;
    if (headless) {
        engine::Screen::setSize(options_.screenWidth, options_.screenHeight);
    } else {
        engine::GlWindowDef windowDef;
        windowDef.width = options_.screenWidth;
        windowDef.height = options_.screenHeight;
        windowDef.fullscreen = options_.fullscreen;
        // With vsync on, a frame would wait for the display, and the benchmark would measure the
        // refresh rate instead of the drawing cost.
        windowDef.vsync = !options_.benchmark;
        engine::GlWindowResult opened = engine::GlWindow::open(windowDef);
        if (!opened) {
            engine::Log::error(opened.error);
            return 1;
        }
        window = std::move(opened.window);
        // The drawable size is in pixels and can be larger than the window size on a high-density
        // display.
        engine::Screen::setSize(window->drawableWidth(), window->drawableHeight());
        engine::Log::info("Drawing with " + window->rendererName());
    }

    engine::Engine engine(engineDef());
    // Once, for both backends and before any scene loads.
    level::LevelLauncher::registerComponents(engine.registry());
    engine::registerEngineAssetLoaders(engine);
    std::unique_ptr<engine::RenderBackend> renderer;
    // Keeps the GL-only calls, screenshots and draw statistics, within reach once `renderer` owns
    // the object through its base type. It is null in a headless run and not null whenever there
    // is a window.
    engine::GlRenderer* glRenderer = nullptr;
    if (headless) {
        renderer = std::make_unique<engine::NullRenderer>();
    } else {
        std::string error;
        std::unique_ptr<engine::GlRenderer> gl = engine::GlRenderer::create(*window, error);
        if (!gl) {
            engine::Log::error("Cannot draw: " + error + " (try --headless)");
            return 1;
        }
        glRenderer = gl.get();
        renderer = std::move(gl);
    }
    engine.setRenderBackend(renderer.get());
    engine::PhysicsWorld physics(engine);

    // A window is played with the mouse, keys and controllers unless a script plays it.
    engine::Input input;
    // Built for every run but used only when there is no DesktopInput: in a headless run, or when
    // an input file plays the window. Headless without an input file plays the empty script.
    engine::ScriptedInput scripted(engine, input, script_);
    std::unique_ptr<DesktopInput> desktop;
    if (window && options_.inputFile.empty()) desktop = std::make_unique<DesktopInput>(*window, input);
    // The cast gives both branches of the conditional a common type, as DesktopInput and
    // ScriptedInput are different classes.
    engine::InputBackend& source = desktop ? static_cast<engine::InputBackend&>(*desktop) : scripted;
    // Wraps whichever source was picked, so both live and scripted play can be recorded. It
    // becomes the engine's input backend only when a record file was named.
    engine::RecordingInput recording(engine, input, source);
    const bool record = !options_.recordInputFile.empty();
    engine.setInputBackend(record ? static_cast<engine::InputBackend*>(&recording) : &source);

    // The sound device answers while the course loads and draws; it is opened after, and closed
    // before, the window's input devices, as SDL wants of a second thread.
    std::unique_ptr<engine::AudioBackend> audio = headless ? engine::openAudioBackend(engine, true)
                                                           : std::make_unique<engine::DeferredAudio>(engine);
    engine.setAudioBackend(audio.get());

    engine::ThreadPoolingPump::attach(engine);
    if (!start(engine)) return 1;
    if (headless && !options_.frames && !options_.runTime) {
        engine::Log::warning("A headless run without --frames or --run-time goes on until the game quits");
    }

    // Headless runs step a fixed time; a window steps the real time between frames unless told.
    const bool fixedSteps = headless || options_.frameTime.has_value();
    const double fixedFrameTime = options_.frameTime.value_or(DEFAULT_HEADLESS_FRAME_TIME);
    const auto started = std::chrono::steady_clock::now();
    auto last = started;
    long long framesRun = 0;
    // Benchmark bookkeeping: frames after the first drawn one and a short warm-up.
    FrameStatistics courseFrames;
    std::optional<double> startUpSeconds;
    long long drawnFrames = 0;
    std::size_t drawCalls = 0, triangles = 0;
    // Each pass tests the limits, handles window events, then runs one frame. The tests come
    // first, so a limit that is already met runs no frame at all.
    while (true) {
        const auto now = std::chrono::steady_clock::now();
        const double real = std::chrono::duration<double>(now - started).count();
        if (frameLimitReached(framesRun, real) || engine.quitRequested()) break;
        // With a DesktopInput the events are drained by its poll() instead.
        if (window && !desktop) window->pollEvents();  // a scripted window still closes and resizes
        if (window && window->closeRequested()) break;
        // Frames count from 0 here, and the request goes in before runFrame() so that it applies
        // to the frame about to be drawn.
        if (glRenderer && options_.screenshotFrame && *options_.screenshotFrame == framesRun) {
            glRenderer->requestScreenshot(options_.screenshotPath);
        }
        const double measured = std::chrono::duration<double>(now - last).count();
        last = now;
        // Taken after event handling above, so a sample covers the frame itself and not the time
        // since the last one, which is what `measured` holds.
        const auto frameStart = std::chrono::steady_clock::now();
        const double processorStart = options_.benchmark ? processorSeconds() : 0.0;
        // On the first pass `last` equals `started`, so the measured time would be close to zero;
        // the fixed step is used instead. The || binds tighter than the ?:, so either condition
        // selects the fixed time.
        engine.runFrame(fixedSteps || framesRun == 0 ? fixedFrameTime : measured);
        ++framesRun;
        // Frames without a draw call count towards the frame limit but not towards the statistics,
        // the warm-up or the start-up time.
        if (options_.benchmark && glRenderer && glRenderer->stats().drawCalls > 0) {
            if (!startUpSeconds) startUpSeconds = secondsSince(processStart);
            // The first 10 drawn frames are dropped and the 11th is the first sample: 800 frames
            // that all draw leave 790.
            if (++drawnFrames > BENCHMARK_WARM_UP_FRAMES) {
                courseFrames.add(secondsSince(frameStart));
                courseFrames.addProcessor(processorSeconds() - processorStart);
                drawCalls += static_cast<std::size_t>(glRenderer->stats().drawCalls);
                triangles += glRenderer->stats().triangles;
            }
        }
    }
    engine::Log::info("Ran " + std::to_string(framesRun) + " frames, scene \"" + engine.sceneName() + "\"");
    // Done while the backends are still alive, since they are destroyed before the engine. The
    // scene name is logged first.
    engine.clear();
    if (options_.benchmark && window) {
        // The same engine and renderer with nothing but a camera that clears the screen.
        FrameStatistics clearFrames;
        engine::SceneObject& cameraObject = engine.createObject("BenchmarkCamera");
        cameraObject.addComponent<engine::Camera>()->setClearFlags(engine::ClearFlags::SolidColor);
        // Runs 310 frames and keeps the 300 from i = 10 on. A window closed early leaves fewer
        // samples, or none, which reportBenchmark() allows for.
        for (int i = 0; i < BENCHMARK_WARM_UP_FRAMES + BENCHMARK_CLEAR_FRAMES && !window->closeRequested(); ++i) {
            window->pollEvents();
            const auto frameStart = std::chrono::steady_clock::now();
            const double processorStart = processorSeconds();
            engine.runFrame(fixedFrameTime);
            if (i >= BENCHMARK_WARM_UP_FRAMES) {
                clearFrames.add(secondsSince(frameStart));
                clearFrames.addProcessor(processorSeconds() - processorStart);
            }
        }
        reportBenchmark(*window, *glRenderer, courseFrames, clearFrames, startUpSeconds, drawCalls, triangles);
    }
    if (record) {
        std::string error;
        // Saved only after the loop ends, so a run that is killed leaves no recording. A failed
        // save makes the status 1 although the game itself ran to its end.
        if (!recording.recorder().timeline().save(options_.recordInputFile, error)) {
            engine::Log::error("Cannot write the recorded input to " + options_.recordInputFile + ": " + error);
            return 1;
        }
    }
    return 0;
}

// Prints each part only if it has data, as a short or closed run may lack any of them. The totals
// of draw calls and triangles cover the same frames as `course`, so dividing by its count gives
// the average for a frame.
void Program::reportBenchmark(const engine::GlWindow& window, const engine::GlRenderer& renderer,
                              const FrameStatistics& course,
                              const FrameStatistics& clear, std::optional<double> startUpSeconds,
                              std::size_t drawCalls, std::size_t triangles) const {
    std::printf("Benchmark: %dx%d, %s, %s, vsync %s\n", window.drawableWidth(), window.drawableHeight(),
                window.rendererName().c_str(),
                renderer.smoothingName().c_str(),
                window.vsync() ? "on" : "off");
    if (startUpSeconds) {
        std::printf("  start-up to the first drawn frame: %.3f s\n", *startUpSeconds);
    } else {
        std::printf("  nothing was drawn\n");
    }
    // This test also guards the divisions below. Ten drawn frames or fewer are all warm-up and
    // leave the course empty, even though a start-up time was printed.
    if (!course.empty()) {
        std::printf("  course (%zu frames after %d warm-up, %.0f draw calls and %.0f triangles a frame):\n    %s\n",
                    course.count(), BENCHMARK_WARM_UP_FRAMES, static_cast<double>(drawCalls) / course.count(),
                    static_cast<double>(triangles) / course.count(), course.summary().c_str());
    }
    if (!clear.empty()) {
        std::printf("  clear-only (%zu frames):\n    %s\n", clear.count(), clear.summary().c_str());
    }
    // The ratio needs both measurements and a divisor above zero: means of 8 ms and 2 ms print as
    // 4.0x.
    if (!course.empty() && !clear.empty() && clear.mean() > 0.0) {
        std::printf("  a course frame costs %.1fx a clear-only frame\n", course.mean() / clear.mean());
        std::printf("  processor time a frame, all threads: course %.2f ms, clear-only %.2f ms\n",
                    course.processorMean() * 1000.0, clear.processorMean() * 1000.0);
    }
    // stdout is normally fully buffered when it goes to a pipe or file; flushing hands the report
    // over now and not at exit.
    std::fflush(stdout);
}

}  // namespace app
