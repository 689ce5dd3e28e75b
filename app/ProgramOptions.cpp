/*
 * Turns the command line into a ParseResult that says whether to run the game or to print some
 * text and exit. Defaults go into the options first, then CLI11 overwrites the fields whose
 * options were given, and checks between options follow in the same try block. Numeric options are
 * tested as text by the two validator factories and the screen size by its own parser. Help,
 * version and errors all leave as exceptions that are turned into an exit code and output, so a
 * caller reads the action before using the options.
 */
#include "app/ProgramOptions.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <system_error>

namespace app {

namespace {

// "1136x640" -> width and height; false for anything else.
bool parseScreenSize(const std::string& text, int& width, int& height) {
    // The split is at the first x, so "10x20x30" leaves "20x30" for the height; stoi reads 2 of
    // its 5 characters and the size check below refuses it.
    auto x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    // stoi throws when a side is empty, as in "x640", or too big for an int; both end as false.
    // The outputs are written only after every check has passed, so a refused text leaves the
    // caller's sizes as they were.
    try {
        size_t usedW = 0, usedH = 0;
        std::string w = text.substr(0, x), h = text.substr(x + 1);
        int wi = std::stoi(w, &usedW);
        int hi = std::stoi(h, &usedH);
        if (usedW != w.size() || usedH != h.size() || wi < 1 || hi < 1 || wi > 16384 || hi > 16384) return false;
        width = wi;
        height = hi;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// The whole text is a number within [lo, hi] (above lo only when loExcluded); NaN and the
// infinities are no numbers here, as they would never stop a run or never advance one.
CLI::Validator finiteNumber(double lo, double hi, bool loExcluded) {
    std::ostringstream range;
    // With the default precision of 6 the limit 10000000 would be printed as 1e+07 in the message.
    range.precision(10);
    range << (loExcluded ? "more than " : "") << lo << (loExcluded ? " and at most " : " to ") << hi;
    return CLI::Validator(
        [lo, hi, loExcluded, text = range.str()](std::string& input) -> std::string {
            double v = 0;
            const char* end = input.data() + input.size();
            // from_chars takes no leading space or plus sign and ignores the locale, so a decimal
            // comma stops it early and ptr != end refuses the text. It does accept "inf" and
            // "nan", and NaN would pass every comparison below, hence the isfinite test.
            auto [ptr, ec] = std::from_chars(input.data(), end, v);
            if (ec != std::errc{} || ptr != end || !std::isfinite(v) || v > hi || v < lo || (loExcluded && v == lo))
                return "expects a number " + text + ", got \"" + input + "\"";
            // An empty string tells CLI11 that the value passed; any other text becomes the error
            // message.
            return {};
        },
        "NUMBER", "finite number");
}

// The whole text is a decimal integer within [lo, hi].
template <class Integer>
CLI::Validator integerIn(Integer lo, Integer hi) {
    return CLI::Validator(
        [lo, hi](std::string& input) -> std::string {
            Integer v = 0;
            const char* end = input.data() + input.size();
            // "12abc" stops at the a and fails ptr != end, and a number too large for the type
            // sets ec. For an unsigned type a minus sign is no number at all, so a seed of "-1" is
            // refused instead of wrapping round.
            auto [ptr, ec] = std::from_chars(input.data(), end, v);
            if (ec != std::errc{} || ptr != end || v < lo || v > hi)
                return "expects an integer " + std::to_string(lo) + " to " + std::to_string(hi) + ", got \"" + input +
                       "\"";
            return {};
        },
        "INT", "integer in range");
}

}  // namespace

// Options whose absence matters are parsed into locals and copied to the optional fields at the
// end; the others are bound straight to the result's fields and keep their defaults when not
// given. CLI11 holds references to both, so they must live until parse has returned.
ParseResult parseProgramOptions(const std::vector<std::string>& args, const std::string& defaultDataDir,
                                const std::string& defaultContentDir, const std::string& version) {
    ParseResult result;
    ProgramOptions& o = result.options;
    o.dataDir = defaultDataDir;
    o.contentDir = defaultContentDir;

    CLI::App cli{"Tarnwick: flick the Volisk and steer it through the course to the goal."};
    cli.name("tarnwick");
    cli.set_version_flag("--version", version);

    cli.add_flag("--headless", o.headless, "No window and no audio device (null backends)");
    int64_t frames = 0;
    auto* framesOpt = cli.add_option("--frames", frames, "Stop after N frames")->check(integerIn<int64_t>(0, MAX_FRAMES));
    double runTime = 0;
    auto* runTimeOpt = cli.add_option("--run-time", runTime, "Stop after this many seconds of real time")
                           ->check(finiteNumber(0.0, MAX_RUN_TIME, true));
    double frameTime = 0;
    auto* frameTimeOpt = cli.add_option("--frame-time", frameTime, "Fixed frame time in seconds (headless default 1/60)")
                             ->check(finiteNumber(MIN_FRAME_TIME, MAX_FRAME_TIME, false));
    auto* seedOpt = cli.add_option("--seed", o.seed, "Random seed (same inputs and seed, same run)")
                       ->check(integerIn<uint64_t>(0, UINT64_MAX));
    cli.add_option("--scene", o.scene, "Start at this scene instead of the start-up scene");
    std::vector<int> worldLevel;
    // expected(2) makes one lone number an error, which is why both elements can be read after
    // parsing. The check is applied to each of the two.
    auto* levelOpt = cli.add_option("--level", worldLevel, "Start a level directly: world index and level index")
                         ->expected(2)
                         ->check(integerIn<int>(0, INT32_MAX));
    cli.add_option("--input", o.inputFile, "Scripted input timeline to play (headless runs and replays)")
        ->check(CLI::ExistingFile);
    cli.add_option("--record-input", o.recordInputFile, "Record the run's input to this file");
    std::string screen;
    auto* screenOpt = cli.add_option("--screen", screen, "Screen (window) size WIDTHxHEIGHT, default 1136x640");
    cli.add_flag("--fullscreen", o.fullscreen, "Start in fullscreen");
    cli.add_option("--settings", o.settingsFile, "Settings database file (default: the user's data folder)");
    cli.add_option("--data", o.dataDir, "The game's data folder");
    cli.add_option("--content", o.contentDir,
                   "Folder of the textures, meshes and sounds made at build time (searched after --data)");
    int64_t shotFrame = 0;
    auto* shotFrameOpt = cli.add_option("--screenshot-frame", shotFrame, "Write a screenshot of this frame")
                             ->check(integerIn<int64_t>(0, MAX_FRAMES));
    cli.add_option("--screenshot", o.screenshotPath, "PNG file for the screenshot");
    cli.add_option("--log", o.logFile, "Append the log to this file");
    cli.add_option("--analytics-log", o.analyticsLogFile, "Append one JSON line per analytics event to this file");
    cli.add_flag("--quiet", o.quiet, "Print only warnings and errors");
    cli.add_flag("--verbose", o.verbose, "Print everything");
    cli.add_option("--controls", o.controls,
                   "Steering, kept as the player's option: tap (the screen's sides) or tilt (arrow keys, stick)")
        ->check(CLI::IsMember({"tap", "tilt"}));
    auto* exportOpt = cli.add_option("--export-progress", o.exportProgressFile,
                                     "Write the player's progress to this file (tamper-evident) and exit");
    cli.add_option("--import-progress", o.importProgressFile,
                   "Check a progress file, keep a copy of the current progress beside the settings and replace "
                   "it with the file's, then exit")
        ->excludes(exportOpt);
    cli.add_option("--ads", o.ads, "Rewarded videos: on (the default) or none (every play finds no video)")
        ->check(CLI::IsMember({"on", "none"}));
    cli.add_flag("--benchmark", o.benchmark,
                 "Fly the test course in a window without vsync and print frame times (with --frames N, --screen)");

    // The program name in args[0] is dropped; an empty args gives an empty list, as begin and end
    // are then equal. For example tarnwick --level 1 2 becomes "2", "1", "--level" after the
    // reversal.
    std::vector<std::string> rest(args.empty() ? args.begin() : args.begin() + 1, args.end());
    std::reverse(rest.begin(), rest.end());  // CLI11 takes the arguments in reverse order
    try {
        cli.parse(rest);
        // Without --screen the text is empty and would fail to parse, so it is looked at only when
        // given. screenGiven then tells an explicit 1136x640 from the same default.
        if (screenOpt->count() > 0) {
            if (!parseScreenSize(screen, o.screenWidth, o.screenHeight)) {
                throw CLI::ValidationError("--screen", "expects WIDTHxHEIGHT with positive sizes, got \"" + screen + "\"");
            }
            o.screenGiven = true;
        }
        // Only this direction is an error: a path without a frame number is accepted and leaves
        // screenshotFrame unset.
        if (shotFrameOpt->count() > 0 && o.screenshotPath.empty()) {
            throw CLI::ValidationError("--screenshot-frame", "needs --screenshot PATH");
        }
        // These checks throw CLI11's own error type so that they get the same message format and
        // exit code 2 as its built-in ones.
        if (o.benchmark && o.headless) {
            throw CLI::ValidationError("--benchmark", "measures drawing in a window and cannot be combined with --headless");
        }
        if (o.quiet && o.verbose) {
            throw CLI::ValidationError("--quiet", "cannot be combined with --verbose");
        }
    } catch (const CLI::CallForHelp&) {
        result.action = ParseResult::Action::Exit;
        result.exitCode = 0;
        result.output = cli.help();
        return result;
    } catch (const CLI::CallForVersion&) {
        // Help and version are also ParseErrors in CLI11, so their handlers must stand before the
        // general one, or asking for help would end with code 2.
        result.action = ParseResult::Action::Exit;
        result.exitCode = 0;
        result.output = "tarnwick " + version + "\n";
        return result;
    } catch (const CLI::ParseError& e) {
        result.action = ParseResult::Action::Exit;
        result.exitCode = 2;
        result.output = std::string("tarnwick: ") + e.what() + "\n\n" + cli.help();
        return result;
    }

    // An option's count, not its value, decides here: --frames 0 stores 0, while leaving it out
    // keeps the optional empty.
    if (framesOpt->count() > 0) o.frames = frames;
    if (runTimeOpt->count() > 0) o.runTime = runTime;
    if (frameTimeOpt->count() > 0) o.frameTime = frameTime;
    o.seedGiven = seedOpt->count() > 0;
    if (levelOpt->count() > 0) {
        o.world = worldLevel[0];
        o.level = worldLevel[1];
    }
    if (shotFrameOpt->count() > 0) o.screenshotFrame = shotFrame;
    return result;
}

}  // namespace app
