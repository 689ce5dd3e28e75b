/*
 * Follows the loading screen through its frames and checks which tip it shows and how wide the
 * text is wrapped. Each pass asks for a scene through loadSceneWithLoadScreen() and then steps the
 * engine by hand, because the loading scene, its text and the target scene appear in successive
 * frames. The current tip is static, so it carries on from one loading screen to the next.
 */
#include "SceneFixture.h"

#include "engine/gui/GuiText.h"

#include <algorithm>
#include <tuple>

namespace game_test {

using game::LoadScreenBehaviour;

class LoadScreenTest : public SceneFixture {};

TEST_F(LoadScreenTest, FirstTipIsRandomThenTheyFollowInOrderAndWrap) {
    std::vector<int> shown;
    // Nine passes over seven tips make sure that the order wraps at least once, whatever the
    // random start.
    for (int i = 0; i < 9; ++i) {
        game::GameController::loadSceneWithLoadScreen("startup");
        // The first frame enters the loading scene, the second fills in the tip, and the third
        // moves on to the requested scene.
        frames(1);
        ASSERT_EQ(engine().sceneName(), "loading");
        frames(1);
        auto* tipText = engine().find("TipText")->getComponent<engine::GuiText>();
        ASSERT_NE(tipText, nullptr);
        const int tip = LoadScreenBehaviour::getCurrentTip();
        ASSERT_GE(tip, 0);
        ASSERT_LT(tip, LoadScreenBehaviour::TIP_COUNT);
        // Wrapping only turns spaces into line breaks.
        std::string text = tipText->text();
        std::replace(text.begin(), text.end(), '\n', ' ');
        EXPECT_EQ(text, LoadScreenBehaviour::TIPS[static_cast<std::size_t>(tip)]);
        EXPECT_EQ(engine().find("LoadScreen") != nullptr, true);
        shown.push_back(tip);
        frames(1);
        EXPECT_EQ(engine().sceneName(), "startup");
    }
    for (std::size_t i = 1; i < shown.size(); ++i) EXPECT_EQ(shown[i], (shown[i - 1] + 1) % 7) << i;
    // After the last tip, 6, comes 0 and the random value 3 is ignored. With -1 no tip has been
    // shown yet, so the random value is taken.
    EXPECT_EQ(LoadScreenBehaviour::nextTip(6, 3), 0);
    EXPECT_EQ(LoadScreenBehaviour::nextTip(-1, 3), 3);
}

TEST_F(LoadScreenTest, TipsWrapToTwiceTheWidthOnHighResolutionScreens) {
    for (const auto& [width, height, wrapWidth] : {std::tuple{480, 320, 380.0f}, std::tuple{960, 640, 760.0f}}) {
        engine::Screen::setSize(width, height);
        // The screen type is kept once it is known, so it is set back to make the new size count.
        gui::Globals::screenType = gui::ScreenType::_Uninitialized;
        LoadScreenBehaviour::setCurrentTip(3);  // the next one is the longest
        game::GameController::loadSceneWithLoadScreen("startup");
        frames(2);
        auto* behaviour = engine().find("LoadScreen")->getComponent<LoadScreenBehaviour>();
        auto* tipText = engine().find("TipText")->getComponent<engine::GuiText>();
        ASSERT_NE(behaviour, nullptr);
        ASSERT_NE(tipText, nullptr);
        EXPECT_FLOAT_EQ(behaviour->tipTextWrapWidth, wrapWidth) << width;
        EXPECT_EQ(LoadScreenBehaviour::getCurrentTip(), 4);
        EXPECT_LE(tipText->screenRect().width, wrapWidth) << width;
        frames(1);
    }
}

}  // namespace game_test
