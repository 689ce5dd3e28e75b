/*
 * Plays stored replay files and requires each to reach the goal with enough stars for a gold
 * medal. Every entry of REPLAYS becomes one parameterized test, and its world and level numbers
 * select the file, the level to run and the test's name.
 */
#include "LevelProof.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct ReplayCase {
    int world, level;
    const char* what;
};

// Replays the autopilot wrote: a change to a level, its objects or the flight model that breaks
// one shows here. One or two per landscape and world kind.
const ReplayCase REPLAYS[] = {
    {0, 0, "leisure, the first level"},
    {2, 9, "leisure, a long one with two lakes and a loop"},
    {3, 4, "western, canyon with a loop"},
    {5, 9, "western, the longest"},
    {6, 2, "pirate, over the sea"},
    {10, 3, "snow at night"},
    {11, 0, "snow, the glacier maze"},
    {12, 2, "master, in the western scene"},
    {12, 5, "master, in the pirate scene"},
    {13, 2, "bonus, in its own pirate scene"},
    {13, 9, "bonus, the second root of pirate02"},
};

// GoogleTest finds this by argument-dependent lookup and prints its text in place of raw bytes.
void PrintTo(const ReplayCase& c, std::ostream* os) { *os << "world " << c.world << " level " << c.level << " (" << c.what << ")"; }

class LevelReplayTest : public ::testing::TestWithParam<ReplayCase> {};

TEST_P(LevelReplayTest, TheStoredReplayReachesTheGoalWithGold) {
    const ReplayCase& c = GetParam();
    // World 2 level 9 reads replays/w2-l9.json.
    const std::string file = std::string(TARNWICK_DATA_DIR) + "/replays/w" + std::to_string(c.world) + "-l" + std::to_string(c.level) + ".json";
    std::string error;
    const pilot::RunOutcome o =
        pilot::LevelProof::replayFile({TARNWICK_DATA_DIR, TARNWICK_GENERATED_DATA_DIR}, c.world, c.level, file, error);
    ASSERT_TRUE(error.empty()) << error;
    EXPECT_EQ(o.endName(), "goal") << c.what;
    EXPECT_GE(o.stars, o.starsForGold) << c.what;
    EXPECT_EQ(o.medal, game::Medal::Gold) << c.what;
}

// Name suffixes must be unique and free of spaces and punctuation, so they come from the numbers,
// as in World2Level9; two entries may not share a world and level.
INSTANTIATE_TEST_SUITE_P(Levels, LevelReplayTest, ::testing::ValuesIn(REPLAYS), [](const auto& info) {
    return "World" + std::to_string(info.param.world) + "Level" + std::to_string(info.param.level);
});

}  // namespace
