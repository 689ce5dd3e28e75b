#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

// Limits of the numeric options (shown in the README's options table).
inline constexpr int64_t MAX_FRAMES = 1'000'000'000;
inline constexpr double MAX_RUN_TIME = 10'000'000.0;  // seconds, about 115 days
inline constexpr double MIN_FRAME_TIME = 0.0001;
inline constexpr double MAX_FRAME_TIME = 1.0;

// What the command line asked for. Parsing never exits the process: it says what to do.
struct ProgramOptions {
    bool headless = false;
    std::optional<int64_t> frames;          // stop after this many frames
    std::optional<double> runTime;          // or after this many seconds of real time
    std::optional<double> frameTime;        // fixed frame time in seconds (headless default 1/60)
    uint64_t seed = 0;                      // random seed; 0 picks one from the clock
    bool seedGiven = false;
    std::string scene;                      // start scene by name, empty for the start-up scene
    std::optional<int> world;               // start a level directly: world and level indices
    std::optional<int> level;
    std::string inputFile;                  // scripted input timeline
    std::string recordInputFile;            // record a windowed run's input here
    int screenWidth = 1136;
    int screenHeight = 640;
    bool screenGiven = false;
    bool fullscreen = false;
    std::string settingsFile;               // empty: the user's data folder
    std::string dataDir;                    // the game's data folder
    std::string contentDir;                 // content made at build time, searched after dataDir
    std::optional<int64_t> screenshotFrame;
    std::string screenshotPath;
    std::string logFile;
    std::string analyticsLogFile;
    bool quiet = false;
    bool verbose = false;
    // Fly the test course in a window with vsync off and print frame-time statistics.
    bool benchmark = false;
    // --controls: "tap" or "tilt" stores the player's steering option; empty leaves it.
    std::string controls;
    // Instead of playing: write the player's progress to this file, or replace it with a file's.
    std::string exportProgressFile;
    std::string importProgressFile;
    // --ads none: the desktop has no rewarded videos to give, so the "no video" path can be played.
    std::string ads;
};

struct ParseResult {
    enum class Action { Run, Exit };
    Action action = Action::Run;
    int exitCode = 0;      // for Exit: 0 after --help/--version, 2 for a bad command line
    std::string output;    // text to print (help, version, or the error and the usage)
    ProgramOptions options;
};

// args[0] is the program name.
ParseResult parseProgramOptions(const std::vector<std::string>& args, const std::string& defaultDataDir,
                                const std::string& defaultContentDir, const std::string& version);

}  // namespace app
