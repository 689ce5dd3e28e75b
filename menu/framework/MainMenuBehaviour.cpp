/*
 * Runs what happens when the camera reaches the main menu, as a coroutine that can span many
 * frames. It goes through the welcome popup, the reward popup and the Game Center log-in in that
 * order, each popup holding up the next step. Coroutine and popup meet in the flag showingPopup,
 * which is set before the popup opens and cleared by the message it sends back.
 */
#include "menu/framework/MainMenuBehaviour.h"

#include "menu/framework/MenuCameraBehaviour.h"
#include "menu/widgets/PopupBehaviour.h"

#include "game/GameController.h"
#include "game/gamecenter/GameKit.h"

#include "engine/Log.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundClip.h"
#include "services/gamecenter/GameKitHandler.h"

namespace menu {

void MainMenuBehaviour::registerFields(engine::FieldList<MainMenuBehaviour>& f) {
    f.inherit<MenuBehaviour>();
    f.field("popupOpenCloseSound", &MainMenuBehaviour::popupOpenCloseSound)
        .field("welcomeHeader", &MainMenuBehaviour::welcomeHeader)
        .field("welcomeText", &MainMenuBehaviour::welcomeText);
}

void MainMenuBehaviour::awake() {
    MenuBehaviour::awake();
    onMessage("popupDidClose", &MainMenuBehaviour::popupDidClose);
    if (!hasTriedToLogInToGameCenter) gameCenterAvailable = Zanvo::Plugins::GameKitHandler::isGameCenterAvailable();
}

void MainMenuBehaviour::cameraDidMoveToMenu() {
    // A second arrival while the first still waits on its popup must not start another coroutine,
    // as both would share showingPopup.
    if (arrivalRoutine.isRunning()) return;
    arrivalRoutine = startRoutine(arrival());
}

void MainMenuBehaviour::popupDidClose() { showingPopup = false; }

engine::Routine MainMenuBehaviour::arrival() {
    game::GameController& gc = game::GameController::getInstance();
    if (!welcomeHeader.empty() && !welcomeText.empty() && gc.shouldShowWelcomeMessage()) {
        co_await showPopup(welcomeHeader, welcomeText);
        gc.didShowWelcomeMessage();
    }
    const int coins = gc.awardDailyRewardCoins();
    if (coins > 0) {
        std::string text = COINS_BY_DAILYREWARD_TEXT;
        // Replaces the three characters {0}, so 50 coins read "Your reward is 50 Star Coins!". The
        // text must keep this placeholder, or find() returns npos and replace() throws.
        text.replace(text.find("{0}"), 3, std::to_string(coins));
        co_await showPopup(COINS_BY_DAILYREWARD_HEADER, text);
        if (MenuCameraBehaviour* cam = camBehaviour()) cam->updateStatsBox();
    }
    if (gameCenterAvailable && !hasTriedToLogInToGameCenter) {
        hasTriedToLogInToGameCenter = true;
        if (game::GameKit* kit = game::GameKit::getInstance()) kit->logIn();
    }
}

// The strings are taken by value so that the coroutine owns copies across the frames it waits.
engine::Routine MainMenuBehaviour::showPopup(std::string header, std::string text) {
    MenuCameraBehaviour* cam = camBehaviour();
    PopupBehaviour* popup = cam ? cam->getPopup() : nullptr;
    if (!popup) {
        engine::Log::error("The main menu cannot show \"" + header + "\": there is no popup");
        co_return;
    }
    showingPopup = true;
    cam->enterPopupState();
    popup->show(header, text, true, POPUP_OK_BUTTON_TEXT, false, &sceneObject(), "popupDidClose", "");
    while (showingPopup) co_await engine::nextFrame();
    if (popupOpenCloseSound) playSound(popupOpenCloseSound.shared());
    cam->exitPopupState();
}

}  // namespace menu
