/*
 * Checks a level's pause and its guard against reports that come in the wrong state. Both tests
 * open the course and call the controller directly, then read back its state, the engine's time
 * scale, the physics step count or the log. The throw divides them: it takes the level from the
 * start screen into play, and the same call has a different outcome on either side of it.
 */
#include "LevelFixture.h"

namespace level_test {

class PauseAndStatesTest : public LevelFixture {};

TEST_F(PauseAndStatesTest, PauseStopsTheFlightAndLeavingItResumesAtTheOldTimeScale) {
    openCourse();
    // Going to the background before the throw does not pause.
    engine().applicationPause(true);
    EXPECT_FALSE(controller()->isPaused());
    // The pause button does, and leaving restores the time scale at once.
    controller()->togglePause();
    EXPECT_TRUE(controller()->isPaused());
    EXPECT_EQ(engine().time().timeScale(), 0.0f);
    controller()->togglePause();
    EXPECT_FALSE(controller()->isPaused());
    EXPECT_EQ(engine().time().timeScale(), 1.0f);

    throwDisc();
    frames(30);
    engine().applicationPause(true);
    ASSERT_TRUE(controller()->isPaused());
    const glm::vec3 held = discPosition();
    const std::uint64_t stepsSoFar = physics().stepCount();
    const float playTime = controller()->getPlayTime();
    // While paused, frames go by without a physics step, so the comparisons below can be exact.
    frames(60);
    EXPECT_EQ(discPosition(), held);
    EXPECT_EQ(physics().stepCount(), stepsSoFar);
    EXPECT_EQ(controller()->getPlayTime(), playTime);
    controller()->togglePause();
    frames(2);
    EXPECT_FALSE(controller()->isPaused());
    EXPECT_EQ(engine().time().timeScale(), 1.0f);
    EXPECT_GT(discPosition().z, held.z);
}

TEST_F(PauseAndStatesTest, ReportsInTheWrongStateAreLoggedAndChangeNothing) {
    openCourse();
    controller()->voliskReachedGoal();
    controller()->voliskCrashed();
    controller()->tutorialDidHide();
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Unexpected state: ShowingLevelStartScreen"));
    EXPECT_EQ(controller()->getLevelState(), level::LevelState::ShowingLevelStartScreen);
    EXPECT_TRUE(screens.results.empty());
    // Stars outside play are not counted.
    controller()->starPickedUp();
    EXPECT_EQ(controller()->getStarsPickedUp(), 0);
    throwDisc();
    // Emptied so that the error found below can come from the repeated throw report alone.
    log.clear();
    controller()->voliskWasThrown();
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Unexpected state: Playing"));
    EXPECT_EQ(controller()->getLevelState(), level::LevelState::Playing);
}

}  // namespace level_test
