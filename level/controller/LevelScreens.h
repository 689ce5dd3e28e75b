#pragma once

#include "game/catalogue/Medal.h"
#include "game/trophy/TrophyReferenceId.h"

#include "engine/Routine.h"

#include <string>
#include <vector>

namespace level {

class GameSceneController;

// What the level-complete screen is handed at the end of an attempt. The player's balance and
// XP before the award travel with it, so the screen counts from where the player was even when
// the level stores nothing (a course outside the catalogue).
struct LevelResult {
    std::string header;
    bool forceHideNextButton = false;
    bool allowReviewRequest = false;
    float fadeAmount = 0.0f;
    game::Medal medal = game::Medal::None;
    int stars = 0;
    int coinsEarned = 0;
    int xpAwarded = 0;
    int balanceBefore = 0;
    int xpBefore = 0;
    std::vector<int> unlockedTrophies;
    std::vector<int> unlockedVolisks;
};

// The in-level screens as the level controller drives them: start banner, pause button and
// menu, resume countdown, trophy popup, stats box, tutorial and the level-complete screen. The
// controller works without any (the default does nothing), so play, storing and retries never
// depend on what is shown. The routines run on the controller, so an attempt start cuts them off;
// they take their arguments by value because they outlive the call.
class LevelScreens {
public:
    virtual ~LevelScreens() = default;

    // Every attempt start, before the next state is entered.
    virtual void init() {}
    virtual engine::Routine showLevelStart(bool throwTextOnly) {
        (void)throwTextOnly;
        co_return;
    }
    virtual void hideLevelStart() {}
    virtual void setPauseButtonActive(bool active) { (void)active; }
    virtual void showPauseMenu() {}
    virtual void hidePauseMenu() {}
    // Runs on the controller when a pause is left during play; the game resumes when it ends.
    virtual engine::Routine resumeCountdown() { co_return; }
    virtual void showTrophyPopup(game::TrophyReferenceId trophy) { (void)trophy; }
    virtual void emptyTrophyPopupQueue() {}
    virtual void setStarCount(int stars) { (void)stars; }
    // The balance and player-level bar, when something outside play changed them.
    virtual void updateStatsBox(int coins, float levelProgress, const std::string& levelText) {
        (void)coins;
        (void)levelProgress;
        (void)levelText;
    }
    // True when a tutorial is shown; it reports back with GameSceneController::tutorialDidHide.
    virtual bool showTutorial(GameSceneController& controller) {
        (void)controller;
        return false;
    }
    virtual engine::Routine showLevelComplete(LevelResult result) {
        (void)result;
        co_return;
    }
};

}  // namespace level
