/*
 * Checks the path from a level description in JSON to a built level: parsing, the check against
 * the scene, and the build. Nearly every failing case edits one good description by text
 * replacement, and the other tests build that description and look at its stars, ground and goal.
 * refusal runs the three stages in order and returns the message of whichever one refuses.
 */
#include "LevelBuilder.h"
#include "LevelDescription.h"
#include "SceneWriter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using levelgen::LevelDescription;
using levelgen::LevelDescriptionError;

// The course is 400 straight, an arc of 500 * 40 * pi / 180 = 349.07 and 500 straight, 1249.07 in
// all. The loop at 900 therefore lies on the second straight, which begins at 749.07.
const std::string GOOD = R"({
  "scene": "leisure00", "root": "Level4", "landscape": "leisure", "seed": 5,
  "course": [{"straight": 400}, {"right": 40, "radius": 500}, {"straight": 500}],
  "stars": [{"count": 12, "weave": 20, "wave": 900}],
  "ringEvery": 220,
  "objects": [{"type": "speedzone", "at": 310}, {"type": "lake", "at": 600, "side": -300, "size": 120},
              {"type": "loop", "at": 900}]
})";

// Replaces the first occurrence. When from is missing, that is reported and the text returned
// unchanged, since replace at npos would throw.
std::string with(const std::string& from, const std::string& to) {
    std::string text = GOOD;
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// What goes wrong, named in the message.
std::string refusal(const std::string& text) {
    // Gives an empty string when all three stages accept; an exception other than
    // LevelDescriptionError escapes and fails the test.
    try {
        const LevelDescription d = LevelDescription::parse(text, "test.json");
        levelgen::SceneWriter::checkScene(d);
        levelgen::LevelBuilder::build(d, false);
    } catch (const LevelDescriptionError& e) {
        return e.what();
    }
    return "";
}

struct BadCase {
    const char* name;
    std::string text;
    const char* message;
};

TEST(LevelDescriptionTest, BadDescriptionsAreRefusedNamingTheLevelAndThePlace) {
    // Each message is a fragment to be found in the full text. A file that is not valid JSON
    // yields no scene or root to name, hence the question mark. Moving the loop to 450 puts it on
    // the turn, which runs from 400 to 749.07, and 5000 is beyond the course's 1249.07.
    const BadCase cases[] = {
        {"not JSON", "{\"scene\": ", "level ?: file: not valid JSON"},
        {"unknown field", with("\"seed\": 5", "\"seed\": 5, \"colour\": 1"), "leisure00/Level4: colour: unknown field"},
        {"unknown landscape", with("\"landscape\": \"leisure\"", "\"landscape\": \"jungle\""), "landscape: unknown landscape 'jungle'"},
        {"landscape of another scene", with("\"landscape\": \"leisure\"", "\"landscape\": \"snow\""),
         "landscape: 'snow' does not match the scene's landscape 'leisure'"},
        {"no such scene", with("\"leisure00\"", "\"leisure99\""), "scene: 'leisure99' is not a level scene"},
        {"turn too tight", with("\"radius\": 500", "\"radius\": 90"), "course[1].radius: a turn of radius 90 is tighter"},
        {"leg both ways", with("{\"right\": 40", "{\"left\": 10, \"right\": 40"), "course[1]: a turn goes left or right"},
        {"star count not whole", with("\"count\": 12", "\"count\": 2.5"), "stars[0].count: expected a whole number"},
        {"weave far too wide", with("\"weave\": 20", "\"weave\": 900"), "stars[0].weave: 900"},
        {"star outside the bounds", with("\"ringEvery\": 220", "\"ringEvery\": 220, \"bounds\": [-400, -200, 60, 1500]"),
         "stars[0]: star 6 at (30, 575) lies outside the world bounds"},
        {"course off the ground", with("\"ringEvery\": 220", "\"ringEvery\": 220, \"bounds\": [-400, -200, 400, 300]"),
         "course: leaves the ground mesh at course distance"},
        {"object past the end", with("\"at\": 310", "\"at\": 5000"), "objects[0].at: 5000 lies beyond the course's end"},
        {"loop on a turn", with("\"at\": 900}", "\"at\": 450}"), "objects[2].at: the loop tunnel sits on a turn"},
        {"unknown object", with("\"speedzone\"", "\"cannon\""), "objects[0].type: unknown object type 'cannon'"},
        {"mesa in the lane", with("{\"type\": \"lake\", \"at\": 600, \"side\": -300", "{\"type\": \"mesa\", \"at\": 600, \"side\": -150"),
         "mesa at 600: stands in the flying lane"},
    };
    for (const BadCase& c : cases) {
        const std::string message = refusal(c.text);
        EXPECT_NE(message.find(c.message), std::string::npos) << c.name << ": got \"" << message << "\"";
        // rfind at position 0 tests for a prefix: the file name and the level come first.
        EXPECT_EQ(message.rfind("test.json: level ", 0), 0u) << c.name << ": " << message;
    }
}

TEST(LevelDescriptionTest, TheSameDescriptionBuildsTheSameLevelAndTheSeedChangesTheLandscape) {
    // If the base description were refused, the edited ones could be refused for its fault rather
    // than their own.
    EXPECT_EQ(refusal(GOOD), "");
    const LevelDescription d = LevelDescription::parse(GOOD, "test.json");
    const levelgen::BuiltLevel a = levelgen::LevelBuilder::build(d, false);
    const levelgen::BuiltLevel b = levelgen::LevelBuilder::build(d, false);
    EXPECT_EQ(a.root.dump(), b.root.dump());
    EXPECT_EQ(a.groundObj, b.groundObj);
    EXPECT_EQ(a.stars.size(), 12u);

    const LevelDescription other = LevelDescription::parse(with("\"seed\": 5", "\"seed\": 6"), "test.json");
    const levelgen::BuiltLevel c = levelgen::LevelBuilder::build(other, false);
    EXPECT_NE(a.groundObj, c.groundObj);
    // The course itself does not depend on the seed: the stars stay where the description puts them.
    ASSERT_EQ(c.stars.size(), a.stars.size());
    // The sizes are asserted equal first because one index runs over both lists.
    for (std::size_t i = 0; i < a.stars.size(); ++i) {
        EXPECT_NEAR(c.stars[i].x, a.stars[i].x, 1e-9);
        EXPECT_NEAR(c.stars[i].z, a.stars[i].z, 1e-9);
    }
}

TEST(LevelDescriptionTest, StarsFollowTheCourseWithinTheWeaveAndTheGoalEndsIt) {
    const LevelDescription d = LevelDescription::parse(GOOD, "test.json");
    const levelgen::CoursePath path(d.course);
    const levelgen::BuiltLevel built = levelgen::LevelBuilder::build(d, false);
    for (const levelgen::Vec3& s : built.stars) {
        // Stars may stray from the course by the description's weave of 20; 0.5 is slack.
        EXPECT_LE(path.distanceTo({s.x, s.z}), 20.0 + 0.5);
        EXPECT_NEAR(s.y, levelgen::LevelBuilder::FLY_HEIGHT, 1.0);
    }
    const levelgen::Vec2 end = path.pointAt(path.length());
    EXPECT_NEAR(built.goal.x, end.x, 21.0);
    EXPECT_NEAR(built.goal.z, end.z, 21.0);
    // Course: 400 straight, a 40 degree right turn of radius 500, 500 straight.
    EXPECT_NEAR(path.length(), 400 + 500 * 40 * 3.14159265358979 / 180 + 500, 1e-6);
    // The straights keep the heading, so the 40 degree turn is the whole change from a start of 0.
    EXPECT_NEAR(path.yawAt(path.length()), 40.0, 1e-9);
}

}  // namespace
