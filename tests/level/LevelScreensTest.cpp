#include "LevelFixture.h"

#include "game/GameFixture.h"

#include "level/screens/GUILevelStartBehaviour.h"
#include "level/screens/LevelCompleteBehaviour.h"
#include "level/screens/LevelHud.h"
#include "level/screens/PauseMenuBehaviour.h"
#include "level/screens/ResumeCountdownBehaviour.h"
#include "level/screens/TutorialBehaviour.h"

#include "game/trophy/TrophyData.h"
#include "game/volisk/VoliskData.h"
#include "menu/widgets/PopupBehaviour.h"
#include "menu/framework/MenuCameraBehaviour.h"
#include "menu/widgets/StatsBox2DBehaviour.h"
#include "menu/widgets/TopBannerBehaviour.h"
#include "menu/worlds/WorldMenuBehaviour.h"
#include "services/advertising/AdColony.h"
#include "services/advertising/AdColonyDesktop.h"
#include "services/advertising/AdColonyReceiver.h"
#include "services/deviceutility/DeviceUtilityReceiver.h"

#include "engine/gui/GuiText.h"
#include "engine/gui/GuiTexture.h"
#include "engine/EngineRegistration.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderFrame.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>

namespace level_test {

using State = level::VoliskBehaviour::State;
using level::LevelState;

// The course with the screens of its own scene, watched through what each frame shows.
class LevelScreensTest : public LevelFixture {
protected:
    void TearDown() override {
        if (renderer_) engine().setRenderBackend(nullptr);
        LevelFixture::TearDown();
    }

    level::LevelHud& open(const std::string& scene = level::LevelLauncher::TEST_COURSE_SCENE) {
        renderer_ = std::make_unique<engine::NullRenderer>();
        engine::registerEngineAssetLoaders(engine());
        engine().setRenderBackend(renderer_.get());
        EXPECT_TRUE(level::LevelLauncher::startScene(engine(), scene));
        frames(2);
        auto* hud = controller()->sceneObject().getComponent<level::LevelHud>();
        EXPECT_NE(hud, nullptr);
        EXPECT_TRUE(controller()->isShowing(hud));
        return *hud;
    }

    const engine::RenderFrame& frame() { return renderer_->lastFrame(); }
    // Shown: drawn and not fully faded.
    bool showsText(const std::string& text) {
        for (const engine::GuiDraw& d : frame().gui) {
            if (d.kind == engine::GuiDraw::Kind::Text && d.text == text && d.opacity > 0.0f) return true;
        }
        return false;
    }
    const engine::GuiDraw* drawn(const std::string& objectName) {
        const engine::GuiDraw* d = frame().findGui(objectName);
        return d && d->opacity > 0.0f ? d : nullptr;
    }
    // Frames until the text shows (or the frames run out); the frames it took.
    int untilText(const std::string& text, int maxFrames = 60 * 30) {
        for (int i = 0; i < maxFrames; ++i) {
            if (showsText(text)) return i;
            frames(1);
        }
        ADD_FAILURE() << "'" << text << "' never showed";
        return maxFrames;
    }

    void tapAt(const glm::vec2& at, int finger = 0) {
        input().apply(engine::InputChange::fingerDown(finger, at));
        frames(1);
        input().apply(engine::InputChange::fingerUp(finger, at));
        frames(1);
    }
    void tap() { tapAt({SCREEN_WIDTH * 0.5f, SCREEN_HEIGHT * 0.6f}); }
    void tapOn(const engine::GuiTexture* button) {
        ASSERT_NE(button, nullptr);
        tapAt(button->screenRect().center());
    }

    std::string textOf(const engine::GuiText* t) { return t ? t->text() : std::string("<none>"); }

    // What reaches the analytics service from here on.
    void recordAnalytics() {
        namespace fa = Zanvo::Common::FlurryAnalytics;
        fa::FlurryAnalytics::setPlatformBridge(std::make_unique<game_test::RecordingAnalytics>(events));
        fa::FlurryAnalytics::StartSession("TESTKEY");
    }
    std::vector<game_test::RecordedEvent> eventsNamed(const std::string& name) const {
        std::vector<game_test::RecordedEvent> found;
        for (const game_test::RecordedEvent& e : events) {
            if (e.name == name) found.push_back(e);
        }
        return found;
    }
    static std::string parameter(const game_test::RecordedEvent& e, const std::string& key) {
        for (const auto& [k, v] : e.parameters) {
            if (k == key) return v;
        }
        return "<none>";
    }

    // The native popup the device utility draws over the scene, or none while none shows.
    Zanvo::Common::Plugins::DeviceUtility::DeviceUtilityReceiver* nativePopup() {
        engine::SceneObject* o = engine().find(Zanvo::Common::Plugins::DeviceUtility::DeviceUtilityReceiver::CALLBACK_RECEIVER_NAME);
        auto* receiver = o ? o->getComponent<Zanvo::Common::Plugins::DeviceUtility::DeviceUtilityReceiver>() : nullptr;
        return receiver && receiver->isShowingPopup() ? receiver : nullptr;
    }
    void clickOverlayButton(const Zanvo::Plugins::DesktopOverlay& overlay, const std::string& text) {
        for (std::size_t i = 0; i < overlay.buttonCount(); ++i) {
            if (overlay.buttonText(i) == text) return tapAt(overlay.buttonRect(i).center());
        }
        ADD_FAILURE() << "no overlay button '" << text << "'";
    }

    std::vector<game_test::RecordedEvent> events;

    // Runs the level-complete screen on results made up for the case, tapping through its waits
    // until an offer pops up or the buttons show.
    menu::PopupBehaviour* runScreenUntilOffer(level::LevelHud& hud, const level::LevelResult& result) {
        level::LevelCompleteBehaviour& screen = *hud.getLevelComplete();
        controller()->startRoutine(screen.showLevelComplete(result, hud.getStatsBox()));
        for (int i = 0; i < 60 * 20; ++i) {
            if (screen.getPopup() && screen.getPopup()->isVisible()) return screen.getPopup();
            if (screen.areButtonsShown()) return nullptr;
            frames(8);
            tap();
        }
        ADD_FAILURE() << "the screen never reached its offers or buttons";
        return nullptr;
    }

    std::unique_ptr<engine::NullRenderer> renderer_;
};

TEST_F(LevelScreensTest, TheStartBannerNamesTheLevelThenHintsTheThrowAndARetryOnlyHints) {
    level::LevelHud& hud = open();
    // The course is no level of the catalogue: it shows its own names, the world's half a second
    // after the start, the level's half a second later, the throw hint five seconds in.
    int t = 2;
    t += untilText("testcourse");
    EXPECT_NEAR(t, 30, 2);
    t += untilText("Level1");
    EXPECT_NEAR(t, 60, 2);
    EXPECT_TRUE(drawn("PauseButton"));
    EXPECT_FALSE(showsText("Press on the disc and flick it forwards"));
    t += untilText("Press on the disc and flick it forwards");
    EXPECT_NEAR(t, 300, 2);
    EXPECT_FALSE(showsText("Level1"));
    throwDisc();
    EXPECT_FALSE(hud.getLevelStart()->isVisible());
    EXPECT_FALSE(showsText("Press on the disc and flick it forwards"));

    controller()->reloadLevel();
    frames(2);
    for (int i = 0; i < 60 * 5; ++i, frames(1)) EXPECT_FALSE(showsText("Level1"));
    EXPECT_TRUE(showsText("Press on the disc and flick it forwards"));
}

// The goal with gold, a level-up (the player was 3 XP short of level 2) and the trophies of
// the flight, untouched: each step shows in turn and the numbers end where the award put them.
TEST_F(LevelScreensTest, AGoldFinishShowsHeaderMedalTrophiesCountUpLevelUpAndTheButtons) {
    gc().addToPlayerXP(game::GameController::getXPNeededForPlayerLevel(2) - 3);
    gc().addToPlayerAccountBalance(40);
    level::LevelHud& hud = open();
    useScript(level::LevelLauncher::TEST_COURSE_INPUT);
    untilText("LEVEL COMPLETE");
    const std::vector<int> trophies = controller()->getUnlockedTrophiesThisLevel();
    ASSERT_FALSE(trophies.empty());
    EXPECT_FALSE(drawn("FaderPlane")) << "the goal does not darken the level";
    EXPECT_FALSE(drawn("PauseButton"));

    // The medal, its name a second later; the gold glows.
    for (int i = 0; i < 30 && !drawn("Medal"); ++i) frames(1);
    ASSERT_TRUE(drawn("Medal"));
    EXPECT_NE(frame().findGui("Medal")->texture->path().find("medal_gold"), std::string::npos);
    EXPECT_TRUE(drawn("OverlayGlow"));
    EXPECT_GE(untilText("GOLD MEDAL!"), 55);

    // Every trophy of the flight, in order.
    const game::TrophyData& data = *controller()->getTrophyData();
    for (int trophy : trophies) untilText(data.getTrophyName(trophy), 60 * 6);
    EXPECT_TRUE(showsText("NEW TROPHY!"));

    // Count-up into the stats box, the bar across the level-up.
    menu::StatsBox2DBehaviour& box = *hud.getStatsBox();
    untilText("0", 60 * 6);
    bool glowed = false;
    std::set<std::string> barTexts;
    for (int i = 0; i < 60 * 12 && !hud.getLevelComplete()->areButtonsShown(); ++i) {
        frames(1);
        glowed = glowed || drawn("LevelBarGlow");
        barTexts.insert(textOf(hud.getLevelComplete()->levelBarText));
    }
    ASSERT_TRUE(hud.getLevelComplete()->areButtonsShown());
    EXPECT_TRUE(glowed);
    EXPECT_TRUE(barTexts.count("LEVEL 1 (100%)")) << "the bar fills the old level first";
    EXPECT_EQ(box.getCurrentView(), menu::StatsBox2DView::CoinsAndLevelbar);
    EXPECT_EQ(box.coinText(), "43");
    const float progress = 4.0f / (game::GameController::getXPNeededForPlayerLevel(3) - 24);
    EXPECT_EQ(textOf(hud.getLevelComplete()->levelBarText), gui::Globals::getLevelbarText(2, progress));
    for (const char* button : {"MainMenuButton", "RetryButton", "ShopButton"}) EXPECT_TRUE(drawn(button)) << button;
}

// Taps cut each wait short: the medal, each trophy and the count-up, which jumps to its end
// without the level-up glow.
TEST_F(LevelScreensTest, TapsSkipTheMedalTheTrophiesAndTheCountUp) {
    gc().addToPlayerXP(game::GameController::getXPNeededForPlayerLevel(2) - 3);
    level::LevelHud& hud = open();
    useScript(level::LevelLauncher::TEST_COURSE_INPUT);
    untilText("LEVEL COMPLETE");
    const std::vector<int> trophies = controller()->getUnlockedTrophiesThisLevel();
    const game::TrophyData& data = *controller()->getTrophyData();
    for (int i = 0; i < 30 && !drawn("Medal"); ++i) frames(1);
    frames(10);
    tap();
    EXPECT_LT(untilText("NEW TROPHY!"), 20) << "the medal stays its four seconds";
    level::LevelCompleteBehaviour& screen = *hud.getLevelComplete();
    for (int trophy : trophies) {
        // The screen's own name text: the popup of play may still show the same name.
        int waited = 0;
        for (; waited < 60 * 4 && textOf(screen.trophyName) != data.getTrophyName(trophy); ++waited) frames(1);
        EXPECT_LT(waited, 30) << "the trophy before stays its three seconds: " << data.getTrophyName(trophy);
        frames(15);
        tap();
    }
    for (int i = 0; i < 60 * 4 && textOf(screen.starCountText) == "0"; ++i) frames(1);
    ASSERT_NE(textOf(screen.starCountText), "0") << "the count-up never started";
    ASSERT_NE(textOf(screen.starCountText), "7");
    tap();
    EXPECT_EQ(textOf(screen.starCountText), "7");
    EXPECT_EQ(textOf(screen.coinCountText), "3");
    bool glowed = false;
    for (int i = 0; i < 60 * 6 && !screen.areButtonsShown(); ++i) {
        frames(1);
        glowed = glowed || drawn("LevelBarGlow");
    }
    EXPECT_TRUE(screen.areButtonsShown());
    EXPECT_FALSE(glowed);
}

TEST_F(LevelScreensTest, ACrashAndAFlightOutOfTheWorldEndWithoutAMedalUnderTheirHeader) {
    level::LevelHud& hud = open();
    throwDisc();
    steer(+1, 40);  // into the rock wall beside the first stretch
    flyUntilEnded();
    ASSERT_EQ(disc()->getState(), State::Crashed);
    untilText("TRY AGAIN", 10);
    level::LevelCompleteBehaviour& screen = *hud.getLevelComplete();
    for (int i = 0; i < 60 * 8 && !screen.areButtonsShown(); ++i) {
        frames(1);
        EXPECT_FALSE(drawn("Medal"));
    }
    ASSERT_TRUE(screen.areButtonsShown());
    EXPECT_NEAR(frame().findGui("FaderPlane")->opacity, level::GameSceneController::FADEAMOUNT_CRASHED, 1e-3);
    EXPECT_FALSE(drawn("NextLevelButton"));
    // The two remaining buttons sit either side of the centre.
    const float left = drawn("MainMenuButton")->rect.center().x;
    const float right = drawn("RetryButton")->rect.center().x;
    EXPECT_NEAR(left + right, static_cast<float>(SCREEN_WIDTH), 2.0f);

    // Out of the world the level goes black behind the header.
    controller()->reloadLevel();
    frames(2);
    throwDisc();
    frames(5);
    controller()->voliskFlewOutOfWorldBounds();
    untilText("FLEW TOO FAR", 10);
    frames(90);
    EXPECT_NEAR(frame().findGui("FaderPlane")->opacity, 1.0f, 1e-3);
    EXPECT_FALSE(drawn("Medal"));
}

TEST_F(LevelScreensTest, RetryFromTheButtonRowStartsANewAttemptAtOnce) {
    level::LevelHud& hud = open();
    level::LevelCompleteBehaviour& screen = *hud.getLevelComplete();
    throwDisc();
    controller()->voliskFlewOutOfWorldBounds();
    for (int i = 0; i < 60 * 10 && !screen.areButtonsShown(); ++i) frames(1);
    ASSERT_TRUE(screen.areButtonsShown());
    tapOn(screen.retryButton);
    EXPECT_EQ(controller()->getCurrentLevelRetries(), 1);
    EXPECT_EQ(controller()->getLevelState(), LevelState::ShowingLevelStartScreen);
    frames(1);
    EXPECT_FALSE(drawn("RetryButton"));
    EXPECT_FALSE(showsText("FLEW TOO FAR"));
    EXPECT_FALSE(drawn("FaderPlane"));
}

TEST_F(LevelScreensTest, NextLevelFadesOutAndLoadsTheNextLevelOnceWhateverElseIsTapped) {
    std::vector<std::string> loads;
    game::GamePlatform::setSceneLoader([&](const std::string& scene) { loads.push_back(scene); });
    // The course standing in as the catalogue's first level, so its next level is open.
    startEngine(copyOfData("leisure00", courseText()));
    level::LevelHud& hud = open("leisure00");
    level::LevelCompleteBehaviour& screen = *hud.getLevelComplete();
    useScript(level::LevelLauncher::TEST_COURSE_INPUT);
    for (int i = 0; i < 60 * 60 && !screen.areButtonsShown(); ++i) frames(1);
    ASSERT_TRUE(screen.areButtonsShown());
    ASSERT_TRUE(drawn("NextLevelButton"));
    useDirectInput();
    // Next, and retry tapped while the screen fades out: one action only.
    tapOn(screen.nextLevelButton);
    EXPECT_TRUE(controller()->isLeavingLevel());
    tapOn(screen.retryButton);
    tapOn(screen.nextLevelButton);
    EXPECT_TRUE(loads.empty()) << "the level is left once the fader has covered it";
    for (int i = 0; i < 60 && loads.empty(); ++i) frames(1);
    ASSERT_EQ(loads, std::vector<std::string>{"loading"});
    EXPECT_EQ(controller()->getCurrentLevelRetries(), 0);
    EXPECT_EQ(game::GameController::getSceneToLoad(), gc().getSceneNameForLevel(0, 1));
    EXPECT_EQ(gc().getCurrentLevel(), 1);
    EXPECT_EQ(frame().findGui("ScreenFader obj")->opacity, 1.0f) << "the loading colour covers everything";
    frames(30);
    EXPECT_EQ(loads.size(), 1u);
}

// A catalogue level flown by its stored replay, from the throw to the goal, then "next level"
// on the level-complete screen: the load screen brings the world's next level, ready to throw.
TEST_F(LevelScreensTest, ACatalogueLevelFlownToTheGoalGoesOnToTheNextLevel) {
    renderer_ = std::make_unique<engine::NullRenderer>();
    engine::registerEngineAssetLoaders(engine());
    engine().setRenderBackend(renderer_.get());
    useScript("replays/w0-l1.json");
    ASSERT_TRUE(level::LevelLauncher::start(engine(), 0, 1));
    level::LevelCompleteBehaviour* screen = nullptr;
    for (int i = 0; i < 60 * 90 && !(screen && screen->areButtonsShown()); ++i) {
        frames(1);
        if (!screen && controller()) {
            if (auto* hud = controller()->sceneObject().getComponent<level::LevelHud>()) screen = hud->getLevelComplete();
        }
    }
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->areButtonsShown());
    EXPECT_EQ(gc().getBestMedalForLevel(0, 1), game::Medal::Gold);
    useDirectInput();
    tapOn(screen->nextLevelButton);
    for (int i = 0; i < 60 * 20 && !(gc().getCurrentLevel() == 2 && disc() && disc()->getState() == State::Ready &&
                                     engine().sceneName() == gc().getSceneNameForLevel(0, 2));
         ++i) {
        frames(1);
    }
    EXPECT_EQ(gc().getCurrentLevel(), 2);
    EXPECT_EQ(engine().sceneName(), gc().getSceneNameForLevel(0, 2));
    ASSERT_NE(disc(), nullptr);
    EXPECT_EQ(disc()->getState(), State::Ready);
}

TEST_F(LevelScreensTest, ThePauseButtonAndEscapePauseTheCountdownResumes) {
    level::LevelHud& hud = open();
    throwDisc();
    frames(20);
    ASSERT_EQ(controller()->getLevelState(), LevelState::Playing);
    // A touch on the pause button (or just beside it) pauses.
    const engine::ScreenRect button = hud.getPauseButton()->screenRect();
    tapAt({button.x - button.width * 0.4f, button.center().y});
    ASSERT_TRUE(controller()->isPaused());
    EXPECT_EQ(engine().time().timeScale(), 0.0f);
    frames(20);
    EXPECT_TRUE(showsText("PAUSED"));
    EXPECT_TRUE(showsText("testcourse"));
    const engine::GuiDraw* shade = drawn("ScreenFader obj");
    ASSERT_NE(shade, nullptr);
    EXPECT_NEAR(shade->opacity, 0.3f, 1e-3f);
    EXPECT_LT(shade->depth, frame().findGui("Panel")->depth) << "the menu shows above the shade";

    // Escape leaves the pause: "3", "2", "1" on real time while the game stands still, then "GO!".
    const glm::vec3 held = discPosition();
    input().apply(engine::InputChange::backKey());
    frames(1);
    EXPECT_FALSE(showsText("PAUSED"));
    std::vector<std::string> shown;
    int framesStill = 0;
    for (int i = 0; i < 150 && controller()->isPaused(); ++i) {
        const std::string& t = hud.getResumeCountdown()->shownText();
        if (shown.empty() || shown.back() != t) shown.push_back(t);
        if (discPosition() == held) ++framesStill;
        frames(1);
    }
    EXPECT_FALSE(controller()->isPaused());
    EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1"}));
    EXPECT_GE(framesStill, 108);
    EXPECT_LE(framesStill, 116);
    EXPECT_EQ(hud.getResumeCountdown()->shownText(), "GO!");
    EXPECT_EQ(engine().time().timeScale(), 1.0f);
    frames(70);
    EXPECT_FALSE(hud.getResumeCountdown()->isShowing());
    EXPECT_GT(discPosition().z, held.z);

    // Escape opens it again; at the level end the pause button is gone and Escape does nothing.
    input().apply(engine::InputChange::backKey());
    frames(1);
    EXPECT_TRUE(controller()->isPaused());
    input().apply(engine::InputChange::backKey());
    frames(120);
    controller()->voliskFlewOutOfWorldBounds();
    frames(1);
    EXPECT_FALSE(drawn("PauseButton"));
    input().apply(engine::InputChange::backKey());
    frames(1);
    EXPECT_FALSE(controller()->isPaused());
}

TEST_F(LevelScreensTest, ThePauseMenuTogglesSoundAndSteeringAndRetriesAsAQuit) {
    level::LevelHud& hud = open();
    throwDisc();
    frames(30);
    controller()->togglePause();
    frames(1);
    level::PauseMenuBehaviour& menu = *hud.getPauseMenu();
    const bool soundWas = gc().isSoundOn();
    tapOn(menu.soundOnOffButton);
    EXPECT_NE(gc().isSoundOn(), soundWas);
    EXPECT_EQ(menu.soundOnOffButton->texture(), (gc().isSoundOn() ? menu.soundOnTexture : menu.soundOffTexture).shared());
    tapOn(menu.controlsButton);
    EXPECT_EQ(gc().getControlScheme(), game::ControlScheme::Tilt);
    EXPECT_EQ(menu.controlsButton->texture(), menu.controlsButtonTextureTilt.shared());
    tapOn(menu.controlsButton);

    // A touch that begins on retry and ends on the menu button does nothing.
    input().apply(engine::InputChange::fingerDown(0, menu.retryButton->screenRect().center()));
    frames(1);
    input().apply(engine::InputChange::fingerUp(0, menu.mainMenuButton->screenRect().center()));
    frames(1);
    EXPECT_TRUE(menu.isVisible());
    EXPECT_FALSE(controller()->isLeavingLevel());

    recordAnalytics();
    tapOn(menu.retryButton);
    EXPECT_FALSE(menu.isVisible());
    EXPECT_EQ(controller()->getCurrentLevelRetries(), 1);
    EXPECT_FALSE(controller()->isPaused());
    EXPECT_EQ(engine().time().timeScale(), 1.0f);
    const auto played = eventsNamed("Played");
    ASSERT_EQ(played.size(), 1u) << "the interrupted attempt is reported";
    EXPECT_EQ(parameter(played[0], "Result"), "quit");
    EXPECT_EQ(parameter(played[0], "Stars"), "0");
    EXPECT_EQ(parameter(played[0], "Level"), "testcourse Level1");
}

TEST_F(LevelScreensTest, LeavingFromThePauseMenuReportsAQuitAndGoesToTheMenus) {
    level::LevelHud& hud = open();
    throwDisc();
    frames(30);
    controller()->togglePause();
    frames(1);
    recordAnalytics();
    tapOn(hud.getPauseMenu()->mainMenuButton);
    EXPECT_TRUE(controller()->isLeavingLevel());
    const auto played = eventsNamed("Played");
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(parameter(played[0], "Result"), "quit");
    EXPECT_EQ(parameter(played[0], "Stars"), "0");
}

// The last level of a normal world past the first asks for a review after the goal, through
// the native popup; each answer is stored, reported and (to accept) opens the rating page.
TEST_F(LevelScreensTest, TheReviewRequestAsksThroughTheNativePopupAndKeepsTheAnswer) {
    using Screen = level::LevelCompleteBehaviour;
    struct Case {
        const char* button;
        const char* choice;
    };
    // No opener is found, so no browser starts; the attempt still shows in the log.
    const char* pathWas = std::getenv("PATH");
    const std::string oldPath = pathWas ? pathWas : "";
    setenv("PATH", "/nonexistent", 1);
    for (const Case& c : {Case{Screen::REVIEW_POPUP_REVIEW_LATER_BUTTON, "Not now"},
                          Case{Screen::REVIEW_POPUP_REVIEW_NOW_BUTTON, "Accept"},
                          Case{Screen::REVIEW_POPUP_REVIEW_NEVER_BUTTON, "Dont ask again"}}) {
        SCOPED_TRACE(c.button);
        startEngine(TARNWICK_DATA_DIR);
        store().deleteAll();
        reopenStore();
        events.clear();
        log.clear();
        level::LevelHud& hud = open();
        gc().setCurrentWorldAndLevel(1, gc().getLevelCount(1) - 1);
        recordAnalytics();
        ASSERT_TRUE(gc().shouldShowReviewRequest());

        level::LevelResult result;
        result.header = "LEVEL COMPLETE";
        result.allowReviewRequest = true;
        result.xpBefore = gc().getPlayerXP();
        EXPECT_EQ(runScreenUntilOffer(hud, result), nullptr);
        for (int i = 0; i < 60 * 5 && !hud.getLevelComplete()->areButtonsShown(); ++i) frames(1);
        EXPECT_TRUE(hud.getLevelComplete()->areButtonsShown()) << "the buttons do not wait for the answer";
        auto* popup = nativePopup();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->overlay().line(0), Screen::REVIEW_POPUP_TITLE);
        ASSERT_EQ(popup->overlay().buttonCount(), 3u);

        clickOverlayButton(popup->overlay(), c.button);
        frames(1);
        EXPECT_EQ(nativePopup(), nullptr);
        const auto answers = eventsNamed("Review Request");
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(parameter(answers[0], "Choice"), c.choice);
        EXPECT_FALSE(gc().shouldShowReviewRequest());
        EXPECT_EQ(log.contains(std::string("openUrl: ") + Screen::REVIEW_REQUEST_URL), std::string(c.choice) == "Accept");
        EXPECT_FALSE(controller()->isLeavingLevel()) << "the tap on the popup reaches nothing under it";
    }
    setenv("PATH", oldPath.c_str(), 1);

    // A crash at the same level, and the goal of a first-world level, ask nothing.
    for (const auto& [world, allow] : {std::pair{1, false}, std::pair{0, true}}) {
        startEngine(TARNWICK_DATA_DIR);
        store().deleteAll();
        reopenStore();
        level::LevelHud& hud = open();
        gc().setCurrentWorldAndLevel(world, gc().getLevelCount(world) - 1);
        level::LevelResult result;
        result.header = allow ? "LEVEL COMPLETE" : "TRY AGAIN";
        result.allowReviewRequest = allow;
        result.xpBefore = gc().getPlayerXP();
        EXPECT_EQ(runScreenUntilOffer(hud, result), nullptr);
        EXPECT_EQ(nativePopup(), nullptr) << "world " << world;
    }
}

TEST_F(LevelScreensTest, TheTutorialOfAFirstAttemptEndsWithTheChosenSteeringStored) {
    startEngine(copyOfData("leisure00", courseText(true)));
    level::LevelHud& hud = open("leisure00");
    level::TutorialBehaviour* tutorial = hud.getTutorial();
    ASSERT_NE(tutorial, nullptr);
    EXPECT_EQ(controller()->getLevelState(), LevelState::ShowingTutorial);
    EXPECT_EQ(disc()->getState(), State::Idle);
    EXPECT_TRUE(showsText("THROW"));
    EXPECT_FALSE(drawn("BackButton"));
    tap();
    tap();
    ASSERT_EQ(tutorial->getCurrentScreen(), 2);
    EXPECT_TRUE(showsText("HOW DO YOU STEER?"));
    ASSERT_EQ(gc().getControlScheme(), game::ControlScheme::Tap);
    // The first tap on tilt selects it, the second confirms.
    tapOn(tutorial->controlsButtonTilt);
    EXPECT_EQ(gc().getControlScheme(), game::ControlScheme::Tilt);
    EXPECT_EQ(tutorial->getActiveControlButton(), tutorial->controlsButtonTilt);
    EXPECT_EQ(controller()->getLevelState(), LevelState::ShowingTutorial);
    tapOn(tutorial->controlsButtonTilt);
    EXPECT_EQ(controller()->getLevelState(), LevelState::ShowingLevelStartScreen);
    EXPECT_EQ(disc()->getState(), State::Ready);
    EXPECT_FALSE(showsText("HOW DO YOU STEER?"));
    controller()->reloadLevel();
    EXPECT_EQ(controller()->getLevelState(), LevelState::ShowingLevelStartScreen) << "a retry shows no tutorial";

    // The next run of the program steers as chosen.
    reopenStore();
    EXPECT_EQ(gc().getControlScheme(), game::ControlScheme::Tilt);
}

// Mended: a level-up across several levels offers a bonus level opened by any of them (not only
// by the last), and the XP bar starts in the level the player had.
TEST_F(LevelScreensTest, ALevelUpAcrossSeveralLevelsOffersTheBonusLevelOpenedOnTheWay) {
    int opener = -1;
    for (int level = 2; level < 30 && opener < 0; ++level) {
        if (gc().getBonusWorldWithLevelWithUnlockLevel(level) >= 0 && gc().getBonusWorldWithLevelWithUnlockLevel(level + 1) < 0) {
            opener = level;
        }
    }
    ASSERT_GT(opener, 2);
    const int bonusWorld = gc().getBonusWorldWithLevelWithUnlockLevel(opener);
    level::LevelHud& hud = open();
    level::LevelResult result;
    result.header = "LEVEL COMPLETE";
    result.stars = 5;
    result.xpBefore = game::GameController::getXPNeededForPlayerLevel(opener - 1);
    result.xpAwarded = game::GameController::getXPNeededForPlayerLevel(opener + 1) - result.xpBefore;
    controller()->startRoutine(hud.getLevelComplete()->showLevelComplete(result, hud.getStatsBox()));
    for (int i = 0; i < 60 && !drawn("LevelBar"); ++i) frames(1);
    EXPECT_EQ(textOf(hud.getLevelComplete()->levelBarText), gui::Globals::getLevelbarText(opener - 1, 0.0f));
    controller()->stopAllRoutines();

    menu::PopupBehaviour* popup = runScreenUntilOffer(hud, result);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(showsText("AMAZING!"));
    tapOn(popup->okLargeButton);
    EXPECT_TRUE(controller()->isLeavingLevel());
    for (int i = 0; i < 60 && game::GameController::getSceneToLoad() != "mainmenu"; ++i) frames(1);
    EXPECT_EQ(game::GameController::getSceneToLoad(), "mainmenu");
    EXPECT_EQ(gc().getMainMenuWorldMenu(), bonusWorld);
    EXPECT_FALSE(showsText("COOL!")) << "no shop offer follows";
}

// Mended: the shop offer comes only when a disc at the price just reached can still be bought
// at the player's level.
TEST_F(LevelScreensTest, TheShopOfferNeedsADiscThatCanBeBoughtAtThePriceReached) {
    struct Case {
        const char* name;
        int playerLevel;
        bool allAtThePriceOwned;
        bool offered;
    };
    for (const Case& c : {Case{"a disc to buy", 2, false, true}, Case{"its level not reached", 1, false, false},
                          Case{"all at that price owned", 2, true, false}}) {
        SCOPED_TRACE(c.name);
        startEngine(TARNWICK_DATA_DIR);
        store().deleteAll();
        reopenStore();
        gc().addToPlayerXP(game::GameController::getXPNeededForPlayerLevel(c.playerLevel));
        level::LevelHud& hud = open();
        game::VoliskData& discs = *controller()->getVoliskData();
        const int price = discs.getVoliskPriceTiers().at(1);
        if (c.allAtThePriceOwned) {
            gc().addToPlayerAccountBalance(price * discs.getCount());
            for (int i = 0; i < discs.getCount(); ++i) {
                if (discs.getVoliskUnlockCost(i) == price) gc().buyVolisk(discs, i);
            }
        }
        level::LevelResult result;
        result.header = "LEVEL COMPLETE";
        result.coinsEarned = 10;
        result.balanceBefore = price - 5;
        result.xpBefore = gc().getPlayerXP();
        menu::PopupBehaviour* popup = runScreenUntilOffer(hud, result);
        EXPECT_EQ(popup != nullptr, c.offered);
        if (popup) {
            EXPECT_TRUE(showsText("COOL!"));
            tapOn(popup->cancelButton);
            for (int i = 0; i < 60 * 5 && !hud.getLevelComplete()->areButtonsShown(); ++i) frames(1);
            EXPECT_TRUE(hud.getLevelComplete()->areButtonsShown()) << "a refused offer leads to the buttons";
        }
    }
}

// Faults mended: a tutorial page index outside the pages is refused, a tutorial without pages
// lets the level start, and a scene without some screens still plays to its end.
TEST_F(LevelScreensTest, ScreensThatAreMissingOrEmptyNeverStopTheLevel) {
    std::string course = courseText(true);
    for (const char* field : {"\"statsBoxTemplate\": \"Level/StatsBox\",", "\"trophyPopupTemplate\": \"Level/TrophyPopup\","}) {
        course.erase(course.find(field), std::string(field).size());
    }
    const std::filesystem::path data = copyOfData("leisure00", course);
    {
        std::ifstream in(data / "templates" / "Level" / "Tutorial.json");
        std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const std::string pages = "\"page1\",\n      \"page2\",\n      \"page3\"";
        ASSERT_NE(text.find(pages), std::string::npos);
        text.erase(text.find(pages), pages.size());
        std::ofstream(data / "templates" / "Level" / "Tutorial.json") << text;
    }
    startEngine(data);
    level::LevelHud& hud = open("leisure00");
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "LevelHud has no stats box template"));
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "has no pages"));
    EXPECT_EQ(controller()->getLevelState(), LevelState::ShowingLevelStartScreen);
    EXPECT_FALSE(log.contains(engine::LogLevel::Error, "Unexpected state"));

    useScript(level::LevelLauncher::TEST_COURSE_INPUT);
    for (int i = 0; i < 60 * 60 && !hud.getLevelComplete()->areButtonsShown(); ++i) frames(1);
    EXPECT_TRUE(disc()->isGoalReached());
    EXPECT_TRUE(hud.getLevelComplete()->areButtonsShown());

    level::TutorialBehaviour& tutorial = *hud.getTutorial();
    tutorial.screens.push_back(nullptr);
    tutorial.setScreen(0);
    tutorial.setScreen(3);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "index out of bounds: 3"));
    EXPECT_EQ(tutorial.getCurrentScreen(), 0);
}

// The scene tells the interstitial service to keep its ads off; on the desktop that is a logged
// no-op.
TEST_F(LevelScreensTest, TheLevelKeepsTheInterstitialsOff) {
    open();
    EXPECT_TRUE(log.contains("Chartboost: Has not been initialized."));
}

// The banner over the button row offers a rewarded video; the coins it pays show in the stats
// box at once. While the video covers the screen, taps on it reach neither the buttons nor the
// banner under it.
TEST_F(LevelScreensTest, TheTopBannerOffersAVideoAndItsRewardShowsInTheStatsBox) {
    using Zanvo::Plugins::AdColony::AdColony;
    using Zanvo::Plugins::AdColony::AdColonyDesktop;
    using Zanvo::Plugins::AdColony::AdColonyReceiver;
    // The course's house keeper configures the videos and pays their rewards, as at start-up.
    level::LevelHud& hud = open();
    ASSERT_TRUE(AdColony::IsConfigured());
    level::LevelCompleteBehaviour& screen = *hud.getLevelComplete();
    engine::SceneObject* bannerObject = engine().find("TopBanner");
    ASSERT_NE(bannerObject, nullptr);
    auto* banner = bannerObject->getComponent<menu::TopBannerBehaviour>();
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->isHidden());
    EXPECT_FALSE(drawn("TopBannerOffer"));

    throwDisc();
    controller()->voliskFlewOutOfWorldBounds();
    for (int i = 0; i < 60 * 10 && !screen.areButtonsShown(); ++i) frames(1);
    ASSERT_TRUE(screen.areButtonsShown());
    frames(30);
    EXPECT_FALSE(banner->isHidden());
    ASSERT_TRUE(drawn("TopBannerOffer"));
    ASSERT_TRUE(banner->tapJoyHitTest(banner->tapJoyBanner->screenRect().center()));
    const int before = gc().getPlayerAccountBalance();
    tapOn(banner->tapJoyBanner);
    engine::SceneObject* videoObject = engine().find(AdColonyDesktop::RECEIVER_NAME);
    ASSERT_NE(videoObject, nullptr);
    AdColonyReceiver* video = videoObject->getComponent<AdColonyReceiver>();
    ASSERT_TRUE(video->isPlaying());

    // Under the video: the banner again and the retry button do nothing.
    const engine::ScreenRect close = video->overlay().buttonRect(0);
    const engine::ScreenRect retry = screen.retryButton->screenRect();
    const glm::vec2 onRetry{retry.center().x, std::max(retry.center().y, close.y + close.height + 2.0f)};
    ASSERT_TRUE(retry.contains(onRetry)) << "a spot of the retry button outside the video's close button";
    tapOn(banner->tapJoyBanner);
    tapAt(onRetry);
    EXPECT_EQ(controller()->getCurrentLevelRetries(), 0);
    EXPECT_TRUE(video->isPlaying());

    for (int i = 0; i < 80 && video->isPlaying(); ++i) engine().runFrame(0.25);
    EXPECT_FALSE(video->isPlaying());
    EXPECT_EQ(gc().getPlayerAccountBalance(), before + AdColonyDesktop::REWARD_AMOUNT);
    EXPECT_EQ(textOf(hud.getStatsBox()->coinCount), std::to_string(before + AdColonyDesktop::REWARD_AMOUNT));

    // Back to play: the buttons answer again and the banner goes.
    tapOn(screen.retryButton);
    EXPECT_EQ(controller()->getCurrentLevelRetries(), 1);
    frames(60);
    EXPECT_TRUE(banner->isHidden());
    EXPECT_FALSE(drawn("TopBannerOffer"));
}

// Under a native popup the disc cannot be picked up, neither the pause button nor Escape pauses
// or resumes, and the pause menu's buttons do not act.
TEST_F(LevelScreensTest, UnderANativePopupTheLevelIgnoresTouches) {
    level::LevelHud& hud = open();
    frames(60 * 5);
    Zanvo::Plugins::Utility::showNativePopup("Title", "Message", "OK");
    frames(1);
    ASSERT_NE(nativePopup(), nullptr);
    flick({0.0f, 120.0f});
    EXPECT_EQ(disc()->getState(), State::Ready);
    EXPECT_EQ(controller()->getLevelState(), LevelState::ShowingLevelStartScreen);
    tapOn(hud.getPauseButton());
    EXPECT_FALSE(controller()->isPaused());
    input().apply(engine::InputChange::backKey());
    frames(1);
    EXPECT_FALSE(controller()->isPaused()) << "Escape paused the level under the popup";

    clickOverlayButton(nativePopup()->overlay(), "OK");
    EXPECT_EQ(nativePopup(), nullptr);
    throwDisc();
    EXPECT_EQ(controller()->getLevelState(), LevelState::Playing);
    frames(10);
    controller()->togglePause();
    frames(1);
    Zanvo::Plugins::Utility::showNativePopup("Title", "Message", "OK");
    frames(1);
    tapOn(hud.getPauseMenu()->retryButton);
    tapOn(hud.getPauseMenu()->mainMenuButton);
    input().apply(engine::InputChange::backKey());
    frames(1);
    EXPECT_TRUE(controller()->isPaused()) << "Escape resumed the level under the popup";
    EXPECT_TRUE(hud.getPauseMenu()->isVisible());
    EXPECT_EQ(controller()->getCurrentLevelRetries(), 0);
    EXPECT_FALSE(controller()->isLeavingLevel());
}

// Without a top banner template, or with one that holds no banner, the screen says so and ends
// with its buttons as before.
TEST_F(LevelScreensTest, AMissingTopBannerIsReportedAndTheScreenGoesOn) {
    const std::filesystem::path data = copyOfData();
    const std::filesystem::path screenFile = data / "templates" / "Level" / "LevelComplete.json";
    std::string text;
    {
        std::ifstream in(screenFile);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const std::string field = "\"topBannerTemplate\": \"Level/TopBanner\",";
    ASSERT_NE(text.find(field), std::string::npos);
    struct Case {
        const char* name;
        std::string replacement;
        engine::LogLevel level;
        const char* message;
    };
    for (const Case& c : {Case{"no template", "", engine::LogLevel::Warning, "has no top banner template"},
                          Case{"no banner in it", "\"topBannerTemplate\": \"Level/DropShadow\",", engine::LogLevel::Error,
                               "has no TopBannerBehaviour"}}) {
        SCOPED_TRACE(c.name);
        std::string changed = text;
        changed.replace(changed.find(field), field.size(), c.replacement);
        std::ofstream(screenFile) << changed;
        startEngine(data);
        log.clear();
        level::LevelHud& hud = open();
        EXPECT_TRUE(log.contains(c.level, c.message));
        throwDisc();
        controller()->voliskFlewOutOfWorldBounds();
        for (int i = 0; i < 60 * 10 && !hud.getLevelComplete()->areButtonsShown(); ++i) frames(1);
        EXPECT_TRUE(hud.getLevelComplete()->areButtonsShown());
        tapAt({SCREEN_WIDTH - 10.0f, SCREEN_HEIGHT - 10.0f});
        EXPECT_EQ(engine().find(Zanvo::Plugins::AdColony::AdColonyDesktop::RECEIVER_NAME), nullptr);
    }
}

// The main-menu button of the level-complete screen goes through the load screen to the menu
// scene, which opens at the world the level belongs to.
TEST_F(LevelScreensTest, TheMainMenuButtonReturnsThroughTheLoadScreenToTheWorldsMenu) {
    std::vector<std::string> loads;
    game::GamePlatform::setSceneLoader([&](const std::string& scene) {
        loads.push_back(scene);
        engine().loadScene(scene);
    });
    startEngine(copyOfData("leisure00", courseText()));
    level::LevelHud& hud = open("leisure00");
    level::LevelCompleteBehaviour& screen = *hud.getLevelComplete();
    throwDisc();
    controller()->voliskCrashed();
    for (int i = 0; i < 60 * 10 && !screen.areButtonsShown(); ++i) frames(1);
    ASSERT_TRUE(screen.areButtonsShown());
    const int world = gc().getCurrentWorld();
    tapOn(screen.mainMenuButton);
    EXPECT_TRUE(controller()->isLeavingLevel());
    for (int i = 0; i < 60 * 20 && engine().sceneName() != "mainmenu"; ++i) frames(1);
    ASSERT_EQ(loads, (std::vector<std::string>{"loading", "mainmenu"}));
    frames(2);
    auto* camera = engine().findObjectOfType<menu::MenuCameraBehaviour>();
    ASSERT_NE(camera, nullptr);
    engine::SceneObject* worldObject = engine().find("World" + std::to_string(world));
    ASSERT_NE(worldObject, nullptr);
    EXPECT_EQ(camera->getCurrentMenu(), worldObject->getComponent<menu::WorldMenuBehaviour>());
    EXPECT_EQ(camera->getState(), menu::MenuCamState::Idle) << "no travel";
}

}  // namespace level_test
