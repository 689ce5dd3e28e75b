/*
 * Runs the course with its own level screens and checks the end screen after a crash and after the
 * goal. The crash test also covers leaving that screen: a tap starts the next attempt only if it
 * comes after TAP_DELAY and is not the lift of a steering finger. Input goes through the fixture,
 * and each change needs a frame before the screens can react.
 */
#include "LevelFixture.h"

#include "level/screens/BasicLevelScreens.h"

#include "engine/gui/GuiText.h"

namespace level_test {

using State = level::VoliskBehaviour::State;

class BasicLevelScreensTest : public LevelFixture {
protected:
    // The course as the program opens it: its own screens stay in place.
    level::BasicLevelScreens& openWithItsScreens() {
        EXPECT_TRUE(level::LevelLauncher::startScene(engine(), level::LevelLauncher::TEST_COURSE_SCENE));
        frames(2);
        auto* shown = controller()->sceneObject().getComponent<level::BasicLevelScreens>();
        EXPECT_NE(shown, nullptr);
        return *shown;
    }

    std::string starText() { return engine().find("StarCount")->getComponent<engine::GuiText>()->text(); }

    // Presses and lifts at the screen's centre in separate frames, so that the press and the lift
    // are each seen.
    void tap() {
        const glm::vec2 at(SCREEN_WIDTH * 0.5f, SCREEN_HEIGHT * 0.5f);
        input().apply(engine::InputChange::fingerDown(0, at));
        frames(1);
        input().apply(engine::InputChange::fingerUp(0, at));
        frames(1);
    }
};

TEST_F(BasicLevelScreensTest, CrashShowsTryAgainAndATapAfterTheDelayStartsTheNextAttempt) {
    level::BasicLevelScreens& shown = openWithItsScreens();
    EXPECT_EQ(starText(), "0");
    EXPECT_FALSE(shown.endScreenShown());
    throwDisc();
    steer(+1, 40);  // into the rock wall beside the first stretch
    flyUntilEnded();
    ASSERT_EQ(disc()->getState(), State::Crashed);
    frames(1);
    ASSERT_TRUE(shown.endScreenShown());
    EXPECT_EQ(shown.headerText(), "TRY AGAIN");
    EXPECT_NE(shown.detailsText().find("Stars 0"), std::string::npos) << shown.detailsText();
    EXPECT_FALSE(shown.medalShown()) << "no medal for a crash";

    // A tap too soon after the crash does not count, nor does a steering finger lifted later.
    tap();
    EXPECT_TRUE(shown.endScreenShown());
    const glm::vec2 side(SCREEN_WIDTH * 0.9f, SCREEN_HEIGHT * 0.5f);
    input().apply(engine::InputChange::fingerDown(0, side));
    // Holds for the whole delay at 60 frames a second, plus one frame, so the lift below cannot be
    // refused merely for coming too early.
    frames(static_cast<int>(level::BasicLevelScreens::TAP_DELAY * 60.0) + 1);
    input().apply(engine::InputChange::fingerUp(0, side));
    frames(1);
    EXPECT_TRUE(shown.endScreenShown());
    tap();
    EXPECT_FALSE(shown.endScreenShown());
    // Exactly one: the two refused touches started no attempt of their own.
    EXPECT_EQ(controller()->getCurrentLevelRetries(), 1);
    frames(30);
    EXPECT_TRUE(disc()->getState() == State::Idle || disc()->getState() == State::Ready);
}

TEST_F(BasicLevelScreensTest, GoalShowsTheMedalAndTheStarsCounted) {
    level::BasicLevelScreens& shown = openWithItsScreens();
    useScript("input/testcourse-goal.json");
    // Stops after 1200 frames, 20 seconds of play, so a flight that never ends fails the assertion
    // instead of hanging.
    for (int i = 0; i < 60 * 20 && !shown.endScreenShown(); ++i) frames(1);
    ASSERT_TRUE(shown.endScreenShown());
    EXPECT_EQ(shown.headerText(), "LEVEL COMPLETE");
    // Searching backwards from position 0 can match only at the start, so the details must begin
    // with the medal.
    EXPECT_EQ(shown.detailsText().rfind("Gold medal", 0), 0u) << shown.detailsText();
    EXPECT_EQ(starText(), "7");
    EXPECT_TRUE(shown.medalShown());
}

}  // namespace level_test
