/*
 * Checks that a command line becomes either a set of run options or an exit with a code and a text
 * to print. Each test goes through a small helper that supplies the program name and fixed
 * defaults, then looks at the action first, since the options matter only for a run. Help and
 * version requests exit with 0, and malformed or out-of-range input exits with 2 and the usage
 * text.
 */
#include "app/ProgramOptions.h"

#include <gtest/gtest.h>

namespace {

using app::ParseResult;
using app::parseProgramOptions;

// Inserts the program name at index 0, where argv has it, so tests list just the real arguments.
// The fixed paths and the version string are what the default and --version checks look for.
ParseResult parse(std::vector<std::string> args) {
    args.insert(args.begin(), "tarnwick");
    return parseProgramOptions(args, "/data", "/content", "1.2.3");
}

TEST(ProgramOptions, HeadlessRunOptionsAreRead) {
    ParseResult r = parse({"--headless", "--frames", "100", "--frame-time", "0.025", "--seed", "7", "--level", "3",
                           "4", "--screen", "960x640", "--settings", "/tmp/s.db", "--data", "/d",
                           "--screenshot-frame", "5", "--screenshot", "/tmp/a.png", "--log", "/tmp/l.txt",
                           "--controls", "tilt"});
    // Stops the test here if parsing failed, and prints the parser's own message, because the
    // option checks below would otherwise only add noise.
    ASSERT_EQ(r.action, ParseResult::Action::Run) << r.output;
    const app::ProgramOptions& o = r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 100);
    EXPECT_DOUBLE_EQ(*o.frameTime, 0.025);
    EXPECT_EQ(o.seed, 7u);
    EXPECT_TRUE(o.seedGiven);
    EXPECT_EQ(o.world, 3);
    EXPECT_EQ(o.level, 4);
    EXPECT_EQ(o.screenWidth, 960);
    EXPECT_EQ(o.screenHeight, 640);
    EXPECT_EQ(o.settingsFile, "/tmp/s.db");
    EXPECT_EQ(o.dataDir, "/d");
    EXPECT_EQ(o.screenshotFrame, 5);
    EXPECT_EQ(o.screenshotPath, "/tmp/a.png");
    EXPECT_EQ(o.controls, "tilt");
}

TEST(ProgramOptions, NumbersAtTheirLimitsAreTaken) {
    // The limits are inclusive: 1000000000 frames equals MAX_FRAMES and is taken, while 1000000001
    // is refused in the bad command lines below.
    ParseResult r = parse({"--frames", "1000000000", "--run-time", "10000000", "--frame-time", "1",
                           "--screenshot-frame", "0", "--screenshot", "/tmp/a.png"});
    ASSERT_EQ(r.action, ParseResult::Action::Run) << r.output;
    EXPECT_EQ(r.options.frames, app::MAX_FRAMES);
    EXPECT_DOUBLE_EQ(*r.options.runTime, app::MAX_RUN_TIME);
    EXPECT_DOUBLE_EQ(*r.options.frameTime, 1.0);
    // Zero frames is a valid count, but a zero run time or frame time is not. The frame time here
    // sits exactly on MIN_FRAME_TIME; 0.00001 is refused below.
    r = parse({"--frames", "0", "--run-time", "1e-3", "--frame-time", "0.0001"});
    ASSERT_EQ(r.action, ParseResult::Action::Run) << r.output;
    EXPECT_EQ(r.options.frames, 0);
    EXPECT_DOUBLE_EQ(*r.options.frameTime, app::MIN_FRAME_TIME);
}

TEST(ProgramOptions, DefaultsWithoutArguments) {
    ParseResult r = parse({});
    ASSERT_EQ(r.action, ParseResult::Action::Run);
    EXPECT_FALSE(r.options.headless);
    EXPECT_FALSE(r.options.frames);
    EXPECT_FALSE(r.options.seedGiven);
    // Without --data, the folder passed in by the helper is kept.
    EXPECT_EQ(r.options.dataDir, "/data");
    EXPECT_EQ(r.options.screenWidth, 1136);
    EXPECT_EQ(r.options.screenHeight, 640);
}

TEST(ProgramOptions, HelpAndVersionExitZero) {
    for (const char* flag : {"--help", "-h", "--version"}) {
        ParseResult r = parse({flag});
        EXPECT_EQ(r.action, ParseResult::Action::Exit) << flag;
        EXPECT_EQ(r.exitCode, 0) << flag;
        EXPECT_FALSE(r.output.empty()) << flag;
    }
    EXPECT_NE(parse({"--help"}).output.find("--headless"), std::string::npos);
    EXPECT_NE(parse({"--version"}).output.find("1.2.3"), std::string::npos);
}

TEST(ProgramOptions, BadCommandLinesExitTwoWithUsage) {
    // Covers unknown options, missing values, numbers just past a limit, numbers too large for
    // their type (1e400 overflows a double), NaN and infinity, options that exclude each other,
    // and a screenshot frame without a file to write. NaN needs its own cases because it compares
    // false with both ends of a range.
    const std::vector<std::vector<std::string>> cases = {
        {"--no-such-option"},
        {"--frames", "abc"},
        {"--frames", "-3"},
        {"--frames"},
        {"--frame-time", "0"},
        {"--frame-time", "-1"},
        {"--frames", "99999999999999999999"},
        {"--frames", "1000000001"},
        {"--frames", "1.5"},
        {"--run-time", "nan"},
        {"--run-time", "inf"},
        {"--run-time", "0"},
        {"--run-time", "1e400"},
        {"--run-time", "10000001"},
        {"--frame-time", "nan"},
        {"--frame-time", "-nan"},
        {"--frame-time", "infinity"},
        {"--frame-time", "1.5"},
        {"--frame-time", "0.00001"},
        {"--screenshot-frame", "-1", "--screenshot", "/tmp/a.png"},
        {"--screenshot-frame", "99999999999999999999", "--screenshot", "/tmp/a.png"},
        {"--level", "0", "99999999999"},
        {"--seed", "99999999999999999999"},
        {"--level", "1"},
        {"--level", "a", "b"},
        {"--screen", "100"},
        {"--screen", "0x10"},
        {"--screen", "10x10x"},
        {"--screenshot-frame", "3"},
        {"--input", "/no/such/file.json"},
        {"--quiet", "--verbose"},
        {"--benchmark", "--headless"},
        {"--controls", "mouse"},
        {"stray"},
    };
    for (const auto& args : cases) {
        ParseResult r = parse(args);
        // The arguments are joined so that a failure names the command line that caused it.
        std::string joined;
        for (const auto& a : args) joined += a + " ";
        EXPECT_EQ(r.action, ParseResult::Action::Exit) << joined;
        EXPECT_EQ(r.exitCode, 2) << joined;
        EXPECT_NE(r.output.find("Usage"), std::string::npos) << joined << "\n" << r.output;
    }
}

}  // namespace
