/*
 * Checks how input scripts in JSON are read into an InputTimeline and what is reported when they
 * are refused. Most tests pass text straight to InputTimeline::parse, where the first argument is
 * just the name that opens each message; the last one goes through InputTimeline::load with real
 * paths, since it is about what kind of file and what size is accepted. Both calls give back
 * nothing on failure and describe the reason in the DataError.
 */
#include "engine/input/InputTimeline.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

using namespace engine;

TEST(InputTimeline, EveryActionIsReadWithItsValues) {
    const std::string text = R"({
  "screen": [960, 640],
  "events": [
    {"frame": 3, "action": "down", "finger": 0, "position": [100, 50.5]},
    {"frame": 4, "action": "move", "finger": 0, "position": [110, 60]},
    {"time": 0.5, "action": "up", "finger": 0, "position": [120, 70]},
    {"frame": 9, "action": "cancel", "finger": 2},
    {"frame": 10, "action": "swipe", "finger": 1, "from": [1, 2], "to": [3, 4], "frames": 6},
    {"frame": 11, "action": "tilt", "acceleration": [0.3, -0.1, -0.9]},
    {"frame": 12, "action": "back"},
    {"frame": 13, "action": "orientation", "orientation": "LandscapeRight"},
    {"frame": 14, "action": "screen", "size": [1136, 640]}
  ]
})";
    DataError error;
    auto timeline = InputTimeline::parse("run.json", text, error);
    // Has to stop the test on failure, because the timeline is dereferenced from here on.
    ASSERT_TRUE(timeline) << error.message();
    EXPECT_EQ(timeline->screen, glm::ivec2(960, 640));
    ASSERT_EQ(timeline->events.size(), 9u);
    const auto& e = timeline->events;
    EXPECT_EQ(e[0].frame, 3u);
    EXPECT_EQ(e[0].position, glm::vec2(100, 50.5f));
    EXPECT_EQ(e[0].line, 4);
    EXPECT_EQ(e[2].time, 0.5);
    // An event is placed either by frame or by time; the one that was not given stays empty.
    EXPECT_FALSE(e[2].frame);
    EXPECT_EQ(e[3].action, InputEvent::Action::Cancel);
    EXPECT_EQ(e[3].finger, 2);
    // A swipe keeps its "from" in position, the same field that down, move and up use, and only
    // its end point has a field of its own.
    EXPECT_EQ(e[4].position, glm::vec2(1, 2));
    EXPECT_EQ(e[4].to, glm::vec2(3, 4));
    EXPECT_EQ(e[4].frames, 6);
    EXPECT_EQ(e[5].acceleration, glm::vec3(0.3f, -0.1f, -0.9f));
    EXPECT_EQ(e[6].action, InputEvent::Action::Back);
    EXPECT_EQ(e[7].orientation, DeviceOrientation::LandscapeRight);
    EXPECT_EQ(e[8].size, glm::ivec2(1136, 640));

    // Written out and read again, it is the same timeline.
    auto again = InputTimeline::parse("again.json", timeline->toJson(), error);
    ASSERT_TRUE(again) << error.message();
    EXPECT_EQ(again->screen, timeline->screen);
    EXPECT_EQ(again->events, timeline->events);
}

TEST(InputTimeline, BadFilesAreRefusedWithFileLineColumnAndReason) {
    struct Case {
        const char* label;
        const char* text;
        const char* message;
    };
    // Lines and columns count from 1, and the column points at the culprit. In the "frame zero"
    // text the 0 is the 23rd character, hence 1:23. A wrong value is reported where the value
    // starts and an unknown key where the key starts. Something missing has no place of its own,
    // so the opening brace of the event is given, as in 1:13. For a bad element inside a vector it
    // is that element, not the array.
    const Case cases[] = {
        {"not JSON", "{\"events\": [\n  {\"frame\": 1,}\n]}",
         "run.json:2:15: malformed JSON: syntax error while parsing object key - unexpected '}'; expected string literal"},
        {"not an object", "[]", "run.json:1:1: an input script must be a JSON object"},
        {"no events", "{}", "run.json:1:1: an input script needs \"events\""},
        {"unknown top key", "{\"events\": [], \"speed\": 2}",
         "run.json:1:16: unknown key 'speed' in an input script (expected \"screen\" or \"events\")"},
        {"events not an array", "{\"events\": {}}", "run.json:1:12: \"events\" must be an array"},
        {"no timing", "{\"events\": [\n  {\"action\": \"back\"}]}", "run.json:2:3: an input event needs \"frame\" or \"time\""},
        {"both timings", "{\"events\": [{\"frame\": 1, \"time\": 0, \"action\": \"back\"}]}",
         "run.json:1:13: an input event has both \"frame\" and \"time\""},
        {"frame zero", "{\"events\": [{\"frame\": 0, \"action\": \"back\"}]}",
         "run.json:1:23: \"frame\" must be an integer 1.., got 0"},
        {"negative time", "{\"events\": [{\"time\": -1, \"action\": \"back\"}]}", "run.json:1:22: \"time\" must not be negative"},
        {"no action", "{\"events\": [{\"frame\": 1}]}", "run.json:1:13: an input event needs an \"action\""},
        {"unknown action", "{\"events\": [{\"frame\": 1, \"action\": \"tap\"}]}",
         "run.json:1:36: unknown action 'tap' (expected one of down, move, up, cancel, swipe, tilt, back, orientation, screen)"},
        {"key of another action", "{\"events\": [{\"frame\": 1, \"action\": \"back\", \"finger\": 0}]}",
         "run.json:1:44: unknown key 'finger' for action 'back'"},
        {"missing position", "{\"events\": [{\"frame\": 1, \"action\": \"down\", \"finger\": 0}]}",
         "run.json:1:13: action 'down' needs \"position\""},
        {"finger out of range", "{\"events\": [{\"frame\": 1, \"action\": \"cancel\", \"finger\": 10}]}",
         "run.json:1:56: \"finger\" must be an integer 0..9, got 10"},
        {"short position", "{\"events\": [{\"frame\": 1, \"action\": \"move\", \"finger\": 0, \"position\": [1]}]}",
         "run.json:1:69: \"position\" must be an array of 2 numbers"},
        {"text in a vector", "{\"events\": [{\"frame\": 1, \"action\": \"tilt\", \"acceleration\": [0, \"x\", 0]}]}",
         "run.json:1:64: \"acceleration\" must be a number, got a string"},
        {"bad orientation", "{\"events\": [{\"frame\": 1, \"action\": \"orientation\", \"orientation\": \"Sideways\"}]}",
         "run.json:1:66: \"orientation\" must be one of Unknown, Portrait, PortraitUpsideDown, LandscapeLeft, "
         "LandscapeRight, FaceUp, FaceDown"},
        {"zero screen", "{\"screen\": [0, 640], \"events\": []}",
         "run.json:1:13: \"screen\" must be an integer 1..100000, got 0"},
        {"swipe over no frames",
         "{\"events\": [{\"frame\": 1, \"action\": \"swipe\", \"finger\": 0, \"from\": [0, 0], \"to\": [1, 1], \"frames\": 0}]}",
         "run.json:1:98: \"frames\" must be an integer 1..100000, got 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Made anew for each case, so a message cannot carry over from the case before.
        DataError error;
        EXPECT_FALSE(InputTimeline::parse("run.json", c.text, error));
        EXPECT_EQ(error.message(), c.message);
    }
}

TEST(InputTimeline, ALargeScriptKeepsTheLineOfEveryEvent) {
    // Enough events that finding each line by counting from the top of the text again would make
    // the test crawl.
    constexpr int count = 200000;
    // The heading takes two lines, so event i stands on line i + 2: the first on 3 and the last on
    // count + 2.
    std::string text = "{\n\"events\": [\n";
    for (int i = 1; i <= count; ++i) {
        // The last event gets no comma, so the text can either be closed as it is or be extended
        // by a piece that brings its own comma.
        text += "  {\"frame\": " + std::to_string(i) + ", \"action\": \"back\"}" + (i < count ? ",\n" : "\n");
    }
    DataError error;
    std::optional<InputTimeline> timeline = InputTimeline::parse("big.json", text + "]}\n", error);
    ASSERT_TRUE(timeline) << error.message();
    ASSERT_EQ(timeline->events.size(), static_cast<std::size_t>(count));
    EXPECT_EQ(timeline->events.front().line, 3);
    EXPECT_EQ(timeline->events.back().line, count + 2);
    // The extra event stands alone on line count + 3. Its leading comma, two spaces, brace and key
    // put the 0 in column 14.
    EXPECT_FALSE(InputTimeline::parse("big.json", text + ",  {\"frame\": 0, \"action\": \"back\"}]}\n", error));
    EXPECT_EQ(error.message(), "big.json:" + std::to_string(count + 3) + ":14: \"frame\" must be an integer 1.., got 0");
}

TEST(InputTimeline, OnlyRegularFilesUpToTheCapAreRead) {
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "input-timeline-files";
    // Leftovers of a broken-off run would make mkfifo fail, as it refuses a path that already
    // exists.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::filesystem::path fifo = dir / "pipe.json";
    // An ordinary open of a pipe for reading waits until somebody opens it for writing, and nobody
    // does here. The type has to be found out without such a wait, or the test would hang.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::filesystem::path huge = dir / "huge.json";
    // resize_file needs an existing file, so one byte is written first; the temporary stream
    // closes at the end of the statement.
    std::ofstream(huge).put(' ');
    // One byte over the cap, the smallest size that must be refused.
    std::filesystem::resize_file(huge, InputTimeline::MAX_FILE_SIZE + 1);
    const std::filesystem::path full = dir / "full.json";
    {
        // The inner block closes the stream, so the text is in the file before its size is
        // changed.
        std::ofstream out(full);
        out << R"({"events": []})";
    }
    std::filesystem::resize_file(full, InputTimeline::MAX_FILE_SIZE);  // trailing NULs: read, and not JSON

    // These are refused before any JSON is looked at, so the messages carry a path but no line or
    // column. /dev/zero would never come to an end if it were read.
    const struct {
        std::filesystem::path file;
        std::string message;
    } cases[] = {
        {"/nonexistent/run.json", "/nonexistent/run.json: cannot read the input script: No such file or directory"},
        {"/dev/zero", "/dev/zero: an input script must be a regular file"},
        {dir, dir.string() + ": an input script must be a regular file"},
        {fifo, fifo.string() + ": an input script must be a regular file"},
        {huge, huge.string() + ": the input script is larger than 64 MiB"},
    };
    for (const auto& c : cases) {
        DataError error;
        EXPECT_FALSE(InputTimeline::load(c.file, error)) << c.file;
        EXPECT_EQ(error.message(), c.message);
    }
    DataError error;
    // A file of exactly the cap passes the size check and reaches the parser. The JSON text is 14
    // characters long, so the first NUL is met in column 15.
    EXPECT_FALSE(InputTimeline::load(full, error));
    EXPECT_EQ(error.message(), full.string() + ":1:15: a NUL byte is not allowed in JSON");
    std::filesystem::remove_all(dir);
}
