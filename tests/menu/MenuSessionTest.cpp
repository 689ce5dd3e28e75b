// The menus as a player meets them: from the first start through the load screen to the main
// menu, to a world's sign, its level select and the start of a level; back from every station;
// the popups of a locked world; and the faults that made a tap count twice or a key act behind
// a popup.
#include "MenuFixture.h"

#include "menu/options/OptionsMenuBehaviour.h"
#include "menu/widgets/StatsBox2DBehaviour.h"
#include "menu/worlds/LevelSelectMenuBehaviour.h"
#include "menu/worlds/WorldMenuBehaviour.h"

#include "game/startup/LoadScreenBehaviour.h"

#include "engine/LogCapture.h"
#include "engine/gui/Text3D.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>

namespace menu_test {

using menu::LevelSelectMenuBehaviour;
using menu::MenuCamState;
using menu::WorldMenuBehaviour;

// Every test starts with its own fixture and an empty settings file, so coins, experience, medals
// and seen messages never carry over from one test to another.
class MenuSessionTest : public MenuFixture {};

TEST_F(MenuSessionTest, FromTheFirstStartToTheFirstLevel) {
    // Has to be there before the level is tapped: without the scene file the menu reports an error
    // and does not start the level.
    addLevelScene("leisure00");
    ASSERT_TRUE(engine().loadScene("startup"));
    std::string tipShown;
    ASSERT_TRUE(runUntil([&] {
        if (engine().sceneName() == "loading") {
            // The tip can only be read while the loading scene is up, so each frame spent there
            // stores it for the comparison after the menu has opened.
            if (engine::SceneObject* tip = engine().find("TipText")) tipShown = tip->getComponent<engine::GuiText>()->text();
        }
        return engine().sceneName() == "mainmenu";
    }));
    const int tip = game::LoadScreenBehaviour::getCurrentTip();
    // A negative tip would turn into a huge index in the cast below, so the test stops here
    // instead.
    ASSERT_GE(tip, 0);
    EXPECT_EQ(tipShown, game::LoadScreenBehaviour::TIPS[static_cast<std::size_t>(tip)]);
    EXPECT_EQ(loads, (std::vector<std::string>{"loading", "mainmenu"}));

    // The first arrival greets the player once.
    ASSERT_TRUE(runUntil([&] { return popupShown(); }));
    // The current menu is asked for directly, because idleAt also wants the Idle state, which the
    // camera does not have while a popup is open.
    EXPECT_EQ(camera()->getCurrentMenu(), camera()->mainMenu);
    EXPECT_EQ(popupHeader(), "WELCOME TO TARNWICK!");
    tapPopupOk();
    ASSERT_TRUE(runUntil([&] { return idleAt(camera()->mainMenu); }));
    EXPECT_FALSE(popupShown());
    EXPECT_FALSE(gc().shouldShowWelcomeMessage());

    auto* world0 = station<WorldMenuBehaviour>("World0");
    auto* levels0 = station<LevelSelectMenuBehaviour>("LevelSelect0");
    ASSERT_TRUE(world0 && levels0);
    tap(onScreen("MainMenu/PlayButton"));
    ASSERT_TRUE(runUntil([&] { return idleAt(world0); }));
    EXPECT_TRUE(world0->isWorldUnlocked());
    EXPECT_EQ(world0->worldNameText->text(), gc().getWorldName(0));
    EXPECT_FALSE(world0->lockIcon->activeSelf());
    // World 0 is the first sign in the row: there is a neighbour to the right and none to the
    // left.
    EXPECT_TRUE(camera()->isGenericButtonEnabled(menu::GenericMenuButton::Home));
    EXPECT_TRUE(camera()->isGenericButtonEnabled(menu::GenericMenuButton::ArrowRight));
    EXPECT_FALSE(camera()->isGenericButtonEnabled(menu::GenericMenuButton::ArrowLeft));

    tap(onScreen("World0/Sign"));
    ASSERT_TRUE(runUntil([&] { return idleAt(levels0); }));
    // Levels count from 0 in the code and from 1 in the button names, so index 1 is the button
    // Level2. An unlocked level shows its number, a locked one hides it.
    EXPECT_TRUE(levels0->isLevelUnlocked(0));
    EXPECT_FALSE(levels0->isLevelUnlocked(1));
    EXPECT_TRUE(levels0->levelButtonNumbers[0]->sceneObject().activeSelf());
    EXPECT_FALSE(levels0->levelButtonNumbers[1]->sceneObject().activeSelf());
    EXPECT_FALSE(levels0->levelButtonMedals[0]->sceneObject().activeSelf()) << "no medal before the first flight";

    // A locked level does nothing; level 1 starts, once, however often it is tapped during the fade.
    tap(onScreen("LevelSelect0/Sign/Buttons/Level2"));
    EXPECT_FALSE(camera()->isStartingGame());
    // Worked out once, before the first tap, so that the second tap lands on the very same pixel
    // whatever the camera does meanwhile.
    const glm::vec2 level1 = onScreen("LevelSelect0/Sign/Buttons/Level1");
    tap(level1);
    EXPECT_TRUE(camera()->isStartingGame());
    // Both this tap and the back key arrive while the game is already starting; neither may start
    // a second load or lead away from the level.
    tap(level1);
    pressBack();
    ASSERT_TRUE(runUntil([&] { return engine().sceneName() == "loading"; }));
    EXPECT_EQ(gc().getCurrentWorld(), 0);
    EXPECT_EQ(gc().getCurrentLevel(), 0);
    // While the loading scene is up, this names the scene that is to follow it.
    EXPECT_EQ(game::GameController::getSceneToLoad(), "leisure00");
    ASSERT_TRUE(runUntil([&] { return engine().sceneName() == "leisure00"; }));
    // The whole list should be loading, mainmenu, loading, leisure00. A level started twice would
    // put a third "loading" in it.
    EXPECT_EQ(std::count(loads.begin(), loads.end(), "loading"), 2) << "the menu and the level: one load each";
}

// One long walk through the stations, each leg starting where the last one ended. The wait after
// each step matters, because onScreen projects through the camera as it stands at that moment.
TEST_F(MenuSessionTest, BackAndEscapeLeaveEveryStationAndThePopupHoldsTheKey) {
    startToMainMenu();
    menu::MenuBehaviour* mainMenu = camera()->mainMenu;
    auto* world0 = station<WorldMenuBehaviour>("World0");
    auto* world1 = station<WorldMenuBehaviour>("World1");
    auto* levels0 = station<LevelSelectMenuBehaviour>("LevelSelect0");
    auto* options = station<menu::OptionsMenuBehaviour>("Options");

    // Escape at the main menu asks before quitting; a second press with the question open is
    // ignored (it used to stack a second popup and leave the camera stuck in its popup state).
    pressBack();
    EXPECT_EQ(popupHeader(), "Quit?");
    EXPECT_EQ(camera()->getState(), MenuCamState::Popup);
    pressBack();
    frames(2);
    EXPECT_EQ(popupHeader(), "Quit?");
    tapPopupCancel();
    EXPECT_FALSE(popupShown());
    EXPECT_EQ(camera()->getState(), MenuCamState::Idle);
    // Cancelling the question must leave no request to quit behind.
    EXPECT_FALSE(engine().quitRequested());

    // World sign: Escape is Home; the arrows walk between the signs.
    tap(onScreen("MainMenu/PlayButton"));
    ASSERT_TRUE(runUntil([&] { return idleAt(world0); }));
    // The generic buttons are flat screen textures, so their own rectangle gives the point to tap;
    // signs and menu buttons in the scene need onScreen.
    tap(centre(camera()->getGenericButton(menu::GenericMenuButton::ArrowRight)->screenRect()));
    ASSERT_TRUE(runUntil([&] { return idleAt(world1); }));
    // Moving the finger 400 pixels to the left goes on to the next world, and the same way back to
    // the right returns to the previous one.
    drag({700, 320}, {300, 320});
    ASSERT_TRUE(runUntil([&] { return idleAt(station<WorldMenuBehaviour>("World2")); })) << "a swipe to the left goes on";
    drag({300, 320}, {700, 320});
    ASSERT_TRUE(runUntil([&] { return idleAt(world1); }));
    // From World1 the back key leads straight to the main menu, not to the sign visited before it.
    pressBack();
    ASSERT_TRUE(runUntil([&] { return idleAt(mainMenu); }));

    // Level select: back to its sign, by Escape and by the Back button.
    tap(onScreen("MainMenu/PlayButton"));
    ASSERT_TRUE(runUntil([&] { return idleAt(world0); }));
    tap(onScreen("World0/Sign"));
    ASSERT_TRUE(runUntil([&] { return idleAt(levels0); }));
    pressBack();
    ASSERT_TRUE(runUntil([&] { return idleAt(world0); }));
    // Screen y grows upwards, so going from 200 to 500 is a swipe up.
    drag({568, 200}, {568, 500});
    ASSERT_TRUE(runUntil([&] { return idleAt(levels0); })) << "an upward swipe opens the level select";
    tap(centre(camera()->getGenericButton(menu::GenericMenuButton::Back)->screenRect()));
    ASSERT_TRUE(runUntil([&] { return idleAt(world0); }));
    tap(centre(camera()->getGenericButton(menu::GenericMenuButton::Home)->screenRect()));
    ASSERT_TRUE(runUntil([&] { return idleAt(mainMenu); }));

    // Options: its panel slides up; Escape closes it, and so does a tap outside it.
    tap(onScreen("MainMenu/OptionsButton"));
    // The panel has a state of its own besides the camera's, so both are waited for: the camera
    // may have arrived while the panel is still sliding.
    ASSERT_TRUE(runUntil([&] { return idleAt(options) && options->getState() == menu::OptionsMenuState::Shown; }));
    pressBack();
    ASSERT_TRUE(runUntil([&] { return idleAt(mainMenu) && options->getState() == menu::OptionsMenuState::Hidden; }));
    tap(onScreen("MainMenu/OptionsButton"));
    ASSERT_TRUE(runUntil([&] { return options->getState() == menu::OptionsMenuState::Shown; }));
    // A point near the corner of the screen, clear of the panel.
    tap({20, 20});
    ASSERT_TRUE(runUntil([&] { return idleAt(mainMenu) && options->getState() == menu::OptionsMenuState::Hidden; }));
}

TEST_F(MenuSessionTest, OptionsToggleSoundAndSteering) {
    startToMainMenu();
    auto* options = station<menu::OptionsMenuBehaviour>("Options");
    tap(onScreen("MainMenu/OptionsButton"));
    ASSERT_TRUE(runUntil([&] { return options->getState() == menu::OptionsMenuState::Shown; }));
    // The old value is remembered and compared, so the test holds whichever setting is the
    // default. The steering scheme below is treated likewise.
    const bool soundWas = gc().isSoundOn();
    tap(centre(options->soundButton->screenRect()));
    EXPECT_NE(gc().isSoundOn(), soundWas);
    // Whichever way the switch went, the button's picture and the master volume must both agree
    // with the stored setting.
    EXPECT_EQ(options->soundButton->texture(), (gc().isSoundOn() ? options->soundOnTexture : options->soundOffTexture).shared());
    EXPECT_FLOAT_EQ(game::GamePlatform::masterVolume(), gc().isSoundOn() ? 1.0f : 0.0f);
    const game::ControlScheme schemeWas = gc().getControlScheme();
    tap(centre(options->controlsButton->screenRect()));
    EXPECT_NE(gc().getControlScheme(), schemeWas);
    EXPECT_EQ(options->getState(), menu::OptionsMenuState::Shown) << "taps on the panel's buttons keep it open";
}

// Goes through the three ways of being refused, then the purchase. The balance is checked after
// each popup, so a refusal that takes coins or unlocks the world is caught at its own case.
TEST_F(MenuSessionTest, ALockedWorldSaysWhatItNeedsAndSellsOnlyWhenThePlayerCanPay) {
    startToMainMenu();
    auto* world1 = station<WorldMenuBehaviour>("World1");
    const int cost = gc().getWorldUnlockCost(1);
    const int level = gc().getWorldUnlockLevel(1);
    // These keep the cases distinct: with a cost above 1, one coin too few is still more than
    // none, and with a level above the player's, the level really is an obstacle.
    ASSERT_GT(cost, 1);
    ASSERT_GT(level, gc().getPlayerLevel());
    tap(onScreen("MainMenu/PlayButton"));
    // Tapped right after the play button without waiting for World0; the camera must still end up
    // at World1.
    tap(centre(camera()->getGenericButton(menu::GenericMenuButton::ArrowRight)->screenRect()));
    ASSERT_TRUE(runUntil([&] { return idleAt(world1); }));
    EXPECT_TRUE(world1->lockIcon->activeSelf());
    EXPECT_EQ(world1->costText->text(), std::to_string(cost));
    EXPECT_EQ(world1->levelText->text(), "Requires Level " + std::to_string(level));

    struct Case {
        int coins;
        int xp;
        std::string header;
        std::string text;
    };
    const int enoughXp = game::GameController::getXPNeededForPlayerLevel(level);
    const std::string c = std::to_string(cost), l = std::to_string(level);
    // In turn: both coins and level lacking, one coin short at a sufficient level, and the full
    // price at too low a level. The popup names only what is lacking.
    const std::vector<Case> refusals = {
        {0, 0, "WORLD LOCKED", "You need to be Level " + l + " and have " + c + " coins to unlock this world."},
        {cost - 1, enoughXp, "WORLD LOCKED", "You need " + c + " coins to unlock this world."},
        {cost, 0, "WORLD LOCKED", "You need to be Level " + l + " to unlock this world."},
    };
    for (const Case& refusal : refusals) {
        SCOPED_TRACE(refusal.text);
        // Emptying the account first makes the balance exactly the case's coins, whatever the case
        // before left.
        gc().subtractFromPlayerAccountBalance(gc().getPlayerAccountBalance());
        gc().addToPlayerAccountBalance(refusal.coins);
        // The difference can be negative: the third case takes away the experience that the second
        // one gave.
        gc().addToPlayerXP(refusal.xp - gc().getPlayerXP());
        tap(onScreen("World1/Sign"));
        ASSERT_TRUE(popupShown());
        EXPECT_EQ(popupHeader(), refusal.header);
        // The text is wrapped into lines; compare it as words.
        std::string text = popupText();
        std::replace(text.begin(), text.end(), '\n', ' ');
        // rfind from position 0 finds the text only at the very start, so this is a "begins with"
        // check and more words may follow.
        EXPECT_EQ(text.rfind(refusal.text, 0), 0u) << text;
        pressBack();
        EXPECT_TRUE(popupShown()) << "the back key waits for the popup";
        // Where the popup offers Cancel it is used, so that closing it accepts nothing; otherwise
        // OK is the button left to close it.
        if (popup()->cancelButton->sceneObject().activeInHierarchy()) {
            tapPopupCancel();
        } else {
            tapPopupOk();
        }
        EXPECT_FALSE(popupShown());
        EXPECT_EQ(camera()->getState(), MenuCamState::Idle);
        EXPECT_FALSE(gc().isWorldUnlocked(1));
        EXPECT_EQ(gc().getPlayerAccountBalance(), refusal.coins);
        EXPECT_EQ(camera()->getCurrentMenu(), world1);
    }

    // The last refusal left exactly the price and no experience. Five more coins make the balance
    // cost + 5, so 5 must remain after the purchase.
    gc().addToPlayerAccountBalance(5);
    gc().addToPlayerXP(enoughXp - gc().getPlayerXP());
    tap(onScreen("World1/Sign"));
    EXPECT_EQ(popupHeader(), "UNLOCK WORLD?");
    tapPopupOk();
    EXPECT_TRUE(gc().isWorldUnlocked(1));
    EXPECT_EQ(gc().getPlayerAccountBalance(), 5) << "the price is taken once";
    EXPECT_EQ(camera()->getCurrentMenu(), world1) << "the camera stays at the sign";
    EXPECT_FALSE(world1->lockIcon->activeSelf());
    // The coin display has to follow the purchase at once, without the camera leaving the sign.
    EXPECT_EQ(camera()->getStatsBox()->coinText(), "5");
    // The same tap that brought up a popup before now travels to the level select, since the world
    // is unlocked.
    tap(onScreen("World1/Sign"));
    ASSERT_TRUE(runUntil([&] { return idleAt(station<LevelSelectMenuBehaviour>("LevelSelect1")); }));
}

// No level scene is added here, so the copied data has no leisure00. The log capture comes first
// and so also covers the start-up.
TEST_F(MenuSessionTest, ALevelWhoseSceneIsMissingIsReportedAndTheMenuGoesOn) {
    engine::LogCapture log;
    startToMainMenu();
    tap(onScreen("MainMenu/PlayButton"));
    tap(onScreen("World0/Sign"));
    ASSERT_TRUE(runUntil([&] { return idleAt(station<LevelSelectMenuBehaviour>("LevelSelect0")); }));
    tap(onScreen("LevelSelect0/Sign/Buttons/Level1"));
    // The message counts worlds from 0 but levels from 1: this is the level with index 0.
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "The scene 'leisure00' of world 0 level 1 is not there"));
    // Had the start flag stayed set, the menu would go on ignoring taps and the back key.
    EXPECT_FALSE(camera()->isStartingGame());
    EXPECT_TRUE(popupShown());
    tapPopupOk();
    // Half a second in which a load begun by mistake would show up as a change of scene.
    frames(30);
    EXPECT_EQ(engine().sceneName(), "mainmenu");
    EXPECT_EQ(camera()->getState(), MenuCamState::Idle);
    pressBack();
    EXPECT_TRUE(runUntil([&] { return idleAt(station<WorldMenuBehaviour>("World0")); }));
}

// Back from a level: the menu opens where the level asked, at once; without a request the
// camera glides to the main menu.
TEST_F(MenuSessionTest, TheMenuOpensWhereTheLevelAsked) {
    struct Case {
        bool shop;
        int world;
        std::string station;
    };
    // World 3 exists and is opened; there is no station for 42, so the main menu is the fallback;
    // -1 asks for no world, leaving the shop request or the main menu. All four run on one engine,
    // each leaving from the menu of the one before.
    for (const Case& c : std::vector<Case>{{false, 3, "World3"}, {false, 42, "MainMenu"}, {true, -1, "Shop"}, {false, -1, "MainMenu"}}) {
        SCOPED_TRACE(c.station + " for world " + std::to_string(c.world));
        gc().loadMainMenu(c.shop, c.world);
        ASSERT_TRUE(runUntil([&] { return engine().sceneName() == "loading"; }));
        // The camera is waited for as well, because the lines below use it without a null check.
        ASSERT_TRUE(runUntil([&] { return engine().sceneName() == "mainmenu" && camera(); }));
        frames(1);
        // A request is used up on arrival; if it stayed set, the next opening of the menu would go
        // there again.
        EXPECT_FALSE(gc().shouldMainMenuGoToWorld());
        EXPECT_FALSE(gc().shouldMainMenuGoToShop());
        // Looked up by the common base class, as the stations in the table are of different types.
        auto* target = station<menu::MenuBehaviour>(c.station);
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(camera()->getCurrentMenu(), target);
        // The main menu is left out because the camera glides there and may still be on its way
        // after one frame.
        if (c.station != "MainMenu") {
            EXPECT_EQ(camera()->getState(), MenuCamState::Idle) << "no travel";
            EXPECT_LT(glm::distance(camera()->transform().position(), target->getCameraPosition()), 0.01f);
        }
        // Closes popups and waits out any travel, in whatever order they come, so that the next
        // case starts from a resting menu.
        while (popupShown() || !idleAt(camera()->getCurrentMenu())) {
            if (popupShown()) tapPopupOk();
            frames(1);
        }
    }
}

}  // namespace menu_test

namespace menu_test {

// Back from a flight: the world's level select shows the best medal and opens the next level.
TEST_F(MenuSessionTest, TheLevelSelectShowsTheBestMedalAndTheNextLevel) {
    // The medal is set directly, which stands for a finished flight and spares the test from
    // flying the level.
    gc().setBestMedalForLevel(0, 0, game::Medal::Silver);
    gc().loadMainMenuAndGoToWorld(0);
    ASSERT_TRUE(runUntil([&] { return engine().sceneName() == "mainmenu" && camera(); }));
    while (popupShown() || !idleAt(camera()->getCurrentMenu())) {
        if (popupShown()) tapPopupOk();
        frames(1);
    }
    auto* levels = station<LevelSelectMenuBehaviour>("LevelSelect0");
    // The request leads to the world's sign; the level select is still one tap away.
    EXPECT_EQ(camera()->getCurrentMenu(), station<WorldMenuBehaviour>("World0"));
    tap(onScreen("World0/Sign"));
    ASSERT_TRUE(runUntil([&] { return idleAt(levels); }));
    EXPECT_TRUE(levels->levelButtonMedals[0]->sceneObject().activeSelf());
    EXPECT_EQ(levels->levelButtonMedals[0]->sharedMaterial(), levels->medalSilverMaterial.shared());
    // A medal on level 0 opens level 1 and no more: level 2 stays locked because level 1 has no
    // medal yet.
    EXPECT_TRUE(levels->isLevelUnlocked(1));
    EXPECT_FALSE(levels->levelButtonMedals[1]->sceneObject().activeSelf());
    EXPECT_FALSE(levels->isLevelUnlocked(2));
}

}  // namespace menu_test

namespace menu_test {

// A world sign with a message of its own shows it on the first arrival only, across runs.
TEST_F(MenuSessionTest, AWorldsArrivalMessageShowsOnce) {
    // The second visit is made by a new controller on the same settings store, so it knows the
    // message was seen only if the first one saved that.
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        gc().loadMainMenuAndGoToWorld(12);
        ASSERT_TRUE(runUntil([&] { return engine().sceneName() == "loading"; }));
        ASSERT_TRUE(runUntil([&] { return engine().sceneName() == "mainmenu" && camera(); }));
        frames(2);
        EXPECT_EQ(camera()->getCurrentMenu(), station<WorldMenuBehaviour>("World12"));
        // One comparison for both visits: the header must match on the first and must not on the
        // second, where it may be empty.
        EXPECT_EQ(popupHeader() == "MASTER LEVELS", visit == 0);
        while (popupShown()) tapPopupOk();
        // Drops all that is held in memory, as a restart of the game would; the settings store
        // from SetUp stays in place.
        game::GameController::destroyInstance();
    }
}

}  // namespace menu_test
