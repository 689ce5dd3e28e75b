#include "LevelFixture.h"

namespace level_test {

class LevelLauncherTest : public LevelFixture {};

TEST_F(LevelLauncherTest, AWorldAndLevelStartThroughTheLoadScreenAndPlayThatLevel) {
    // The course standing in as the scene of world 0 (its root is the first level's).
    startEngine(copyOfData("leisure00", courseText()));
    ASSERT_TRUE(level::LevelLauncher::start(engine(), 0, 0));
    for (int i = 0; i < 60 && engine().sceneName() != "leisure00"; ++i) frames(1);
    ASSERT_EQ(engine().sceneName(), "leisure00");
    frames(2);
    ASSERT_NE(controller(), nullptr);
    EXPECT_EQ(controller()->getCurrentLevelRootObject()->name(), "Level1");
    EXPECT_EQ(disc()->getState(), level::VoliskBehaviour::State::Ready);
    EXPECT_EQ(gc().getCurrentWorld(), 0);
    EXPECT_EQ(gc().getCurrentLevel(), 0);
}

TEST_F(LevelLauncherTest, ALevelTheCatalogueLacksOrWhoseSceneIsMissingIsRefused) {
    struct Case {
        int world, level;
        const char* logged;
    };
    for (const Case& c : {Case{0, 10, "There is no level 10 in world 0"}, Case{-1, 0, "There is no level 0 in world -1"},
                          Case{3, 2, "The scene 'western00' of world 3 level 2 cannot be read"}}) {
        SCOPED_TRACE(c.logged);
        EXPECT_FALSE(level::LevelLauncher::start(engine(), c.world, c.level));
        EXPECT_TRUE(log.contains(engine::LogLevel::Error, c.logged));
        EXPECT_FALSE(engine().isLoadingScene());
    }
    EXPECT_FALSE(level::LevelLauncher::startScene(engine(), "no-such-course"));
}

}  // namespace level_test
