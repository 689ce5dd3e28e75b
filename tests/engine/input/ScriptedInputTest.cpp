/*
 * Runs an Engine on scripted input and compares what an Input shows after each frame. The helper
 * script parses the JSON, a ScriptedInput plays it as the engine's input backend, and the Input
 * shared with that backend is read after each runFrame. The helper phases follows a single finger,
 * while play wraps the script in a RecordingInput and writes down the whole state of each frame as
 * text. Scripts count frames from 1 but the results from 0, so element i of a result is frame i +
 * 1.
 */
#include "engine/Engine.h"
#include "engine/LogCapture.h"
#include "engine/input/Input.h"
#include "engine/input/RecordingInput.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Screen.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace engine;

namespace {

// Seconds per frame. It decides where events given by time land: 0.05 s has not come by frame 2
// (0.04 s) and is reached in frame 3 (0.06 s).
constexpr double FRAME = 0.02;

// A script that cannot be parsed fails the test but still returns an empty timeline, because the
// ASSERT macros cannot be used in a function that returns a value.
InputTimeline script(const std::string& text) {
    DataError error;
    auto timeline = InputTimeline::parse("script.json", text, error);
    EXPECT_TRUE(timeline) << error.message();
    return timeline ? *timeline : InputTimeline{};
}

// One line per frame: the touches (finger, phase, position, delta), tilt, orientation, back key, screen.
std::string describe(const Input& input) {
    // Floats go through the stream's default format, so whole numbers print without a decimal
    // point: "100,130", not "100.0,130.0".
    std::ostringstream s;
    for (const Touch& t : input.touches()) {
        s << t.fingerId << ":" << touchPhaseName(t.phase) << "(" << t.position.x << "," << t.position.y << " d"
          << t.deltaPosition.x << "," << t.deltaPosition.y << ") ";
    }
    const glm::vec3& a = input.acceleration();
    s << "tilt " << a.x << "," << a.y << "," << a.z << " " << deviceOrientationName(input.deviceOrientation())
      << (input.backKeyPressed() ? " back" : "") << " " << input.screenWidth() << "x" << input.screenHeight();
    return s.str();
}

// Scripts may resize the process's screen; each run puts it back.
struct ScreenGuard {
    ~ScreenGuard() { Screen::setSize(Screen::DEFAULT_WIDTH, Screen::DEFAULT_HEIGHT); }
};

std::vector<std::string> play(const InputTimeline& timeline, int frames, InputTimeline* recorded = nullptr) {
    // Declared first and therefore destroyed last, so the screen size is put back after the engine
    // and the backends are gone.
    ScreenGuard guard;
    Engine engine;
    Input input;
    ScriptedInput scripted(engine, input, timeline);
    // The recorder stands between the engine and the script. Both get the same Input, the one that
    // describe reads after each frame.
    RecordingInput recording(engine, input, scripted);
    engine.setInputBackend(&recording);
    std::vector<std::string> out;
    for (int i = 0; i < frames; ++i) {
        engine.runFrame(FRAME);
        out.push_back(describe(input));
    }
    // Taken after the last frame, so that it covers the whole run.
    if (recorded) *recorded = recording.recorder().timeline();
    return out;
}

// The phase of one finger in each frame ("-" when it is not down).
std::vector<std::string> phases(const InputTimeline& timeline, int frames, int finger = 0) {
    // There is no ScreenGuard here as there is in play, so the scripts passed to this helper leave
    // the screen size alone.
    Engine engine;
    Input input;
    ScriptedInput scripted(engine, input, timeline);
    engine.setInputBackend(&scripted);
    std::vector<std::string> out;
    for (int i = 0; i < frames; ++i) {
        engine.runFrame(FRAME);
        // Null while the finger is not down, which gives "-". A finger lifted in this frame is
        // still found, with the phase Ended.
        const Touch* t = input.touchOfFinger(finger);
        out.push_back(t ? touchPhaseName(t->phase) : "-");
    }
    return out;
}

using Phases = std::vector<std::string>;

}  // namespace

TEST(ScriptedInput, TouchesGoThroughThePhasesFrameByFrame) {
    struct Case {
        const char* label;
        const char* events;
        Phases expected;
    };
    // A finger shows one phase a frame, so events that share a frame are spread out in order: down
    // and up both in frame 2 give Began in frame 2 and Ended in frame 3. A swipe over 3 frames
    // takes five in all: the down in its own frame, a move in each of the next three, then the up.
    const Case cases[] = {
        {"down, still, move, still, up",
         R"({"frame": 2, "action": "down", "finger": 0, "position": [10, 10]},
            {"frame": 4, "action": "move", "finger": 0, "position": [12, 15]},
            {"frame": 6, "action": "up", "finger": 0, "position": [12, 15]})",
         {"-", "Began", "Stationary", "Moved", "Stationary", "Ended", "-"}},
        {"down and up in one frame still begins first",
         R"({"frame": 2, "action": "down", "finger": 0, "position": [10, 10]},
            {"frame": 2, "action": "up", "finger": 0, "position": [10, 10]})",
         {"-", "Began", "Ended", "-", "-"}},
        {"lifted and put down again in one frame",
         R"({"frame": 1, "action": "down", "finger": 0, "position": [10, 10]},
            {"frame": 3, "action": "up", "finger": 0, "position": [10, 10]},
            {"frame": 3, "action": "down", "finger": 0, "position": [50, 50]})",
         {"Began", "Stationary", "Ended", "Began", "Stationary"}},
        {"cancelled", R"({"frame": 1, "action": "down", "finger": 0, "position": [1, 1]},
            {"frame": 2, "action": "cancel", "finger": 0})",
         {"Began", "Canceled", "-"}},
        {"by time: 0.05 s is reached in frame 3",
         R"({"time": 0.05, "action": "down", "finger": 0, "position": [1, 1]},
            {"time": 0.1, "action": "up", "finger": 0, "position": [1, 1]})",
         {"-", "-", "Began", "Stationary", "Ended", "-"}},
        {"swipe: down, three moves, up",
         R"({"frame": 1, "action": "swipe", "finger": 0, "from": [0, 0], "to": [30, 60], "frames": 3})",
         {"Began", "Moved", "Moved", "Moved", "Ended", "-"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The cases hold only the events, so the object around them is added here. As many frames
        // are run as there are expected phases.
        EXPECT_EQ(phases(script(std::string(R"({"events": [)") + c.events + "]}"), static_cast<int>(c.expected.size())),
                  c.expected);
    }
}

TEST(ScriptedInput, PositionsDeltasAndDeviceStateFollowTheScript) {
    const auto frames = play(script(R"({"screen": [960, 640], "events": [
        {"frame": 1, "action": "swipe", "finger": 0, "from": [100, 100], "to": [100, 160], "frames": 2},
        {"frame": 2, "action": "down", "finger": 3, "position": [900, 20]},
        {"frame": 2, "action": "tilt", "acceleration": [0.25, 0, -1]},
        {"frame": 3, "action": "back"},
        {"frame": 3, "action": "orientation", "orientation": "LandscapeRight"}]})"),
                             5);
    // Nothing has set the tilt or the orientation yet, so these are the values a run starts with.
    EXPECT_EQ(frames[0], "0:Began(100,100 d0,0) tilt 0,0,-1 LandscapeLeft 960x640");
    // The swipe covers 60 pixels in 2 frames, 30 in each: y goes from 100 to 130 and then to 160.
    EXPECT_EQ(frames[1], "0:Moved(100,130 d0,30) 3:Began(900,20 d0,0) tilt 0.25,0,-1 LandscapeLeft 960x640");
    // The back key shows in this frame alone, while the new orientation stays for the frames that
    // follow.
    EXPECT_EQ(frames[2], "0:Moved(100,160 d0,30) 3:Stationary(900,20 d0,0) tilt 0.25,0,-1 LandscapeRight back 960x640");
    // The lift comes one frame after the last move, at the same place, so its delta is zero.
    EXPECT_EQ(frames[3], "0:Ended(100,160 d0,0) 3:Stationary(900,20 d0,0) tilt 0.25,0,-1 LandscapeRight 960x640");
    EXPECT_EQ(frames[4], "3:Stationary(900,20 d0,0) tilt 0.25,0,-1 LandscapeRight 960x640");
}

TEST(ScriptedInput, EventsThatDoNotFitAreLoggedWithTheirLineAndSkipped) {
    // Has to exist before the run, since the warnings are logged while the frames are played.
    LogCapture log;
    const auto seen = phases(script(R"({"events": [
        {"frame": 1, "action": "up", "finger": 0, "position": [1, 1]},
        {"frame": 2, "action": "down", "finger": 0, "position": [1, 1]},
        {"frame": 3, "action": "down", "finger": 0, "position": [5, 5]}]})"),
                             4);
    // The second down in frame 3 neither restarts nor moves the touch; the finger simply stays
    // held.
    EXPECT_EQ(seen, (Phases{"-", "Began", "Stationary", "Stationary"}));
    EXPECT_TRUE(log.contains(LogLevel::Warning, "script.json:2: finger 0 is not down; the event is skipped"));
    EXPECT_TRUE(log.contains(LogLevel::Warning, "script.json:4: finger 0 is already down; the event is skipped"));
}

TEST(ScriptedInput, ARecordedRunReplaysAsTheSameInputSequence) {
    // Mixes what is hard to replay: a swipe, an event given by time, a move and an up of one
    // finger in the same frame, and a resize in the middle of the run.
    const InputTimeline original = script(R"({"screen": [1136, 640], "events": [
        {"frame": 2, "action": "swipe", "finger": 0, "from": [500, 100], "to": [520, 400], "frames": 4},
        {"time": 0.1, "action": "down", "finger": 1, "position": [50, 300]},
        {"frame": 6, "action": "move", "finger": 1, "position": [55, 300]},
        {"frame": 6, "action": "up", "finger": 1, "position": [60, 300]},
        {"frame": 7, "action": "down", "finger": 1, "position": [1000, 300]},
        {"frame": 8, "action": "cancel", "finger": 1},
        {"frame": 9, "action": "tilt", "acceleration": [-0.3, 0.1, -0.95]},
        {"frame": 10, "action": "back"},
        {"frame": 11, "action": "screen", "size": [800, 600]},
        {"frame": 12, "action": "orientation", "orientation": "FaceUp"}]})");
    InputTimeline recorded;
    const auto first = play(original, 16, &recorded);

    // Saved as text and read back, as a replay file would be.
    DataError error;
    auto reread = InputTimeline::parse("recorded.json", recorded.toJson(), error);
    ASSERT_TRUE(reread) << error.message();
    // Goes through play again, so that both runs are described in the same way and start from the
    // default screen size.
    const auto replayed = play(*reread, 16);
    // The frames are compared rather than the two timelines: a recording may list the run in other
    // events as long as the game sees the same input.
    EXPECT_EQ(replayed, first);
    // Something happened in every kind of state.
    EXPECT_NE(first[9].find(" back "), std::string::npos);
    // Index 8 is frame 9, the one in which the script tilts the device.
    EXPECT_NE(first[8].find("tilt -0.3,0.1,-0.95"), std::string::npos);
    // Orientation and screen size last until they are changed, so the values from frames 11 and 12
    // are still there in the last frame.
    EXPECT_NE(first[15].find("FaceUp 800x600"), std::string::npos);
}
