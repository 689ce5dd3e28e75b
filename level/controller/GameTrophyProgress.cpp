/*
 * Keeps no copy of the progress: questions about the world, medals and trophies go to the game
 * controller at the moment they are asked. Calls that need the trophy catalogue test trophyData_
 * before they dereference it, and they pass the trophy on as the number behind its enum value.
 */
#include "level/controller/GameTrophyProgress.h"

#include "game/GameController.h"
#include "game/trophy/TrophyData.h"

namespace level {

game::WorldTheme GameTrophyProgress::currentTheme() const { return gameCont_.getCurrentWorldTheme(); }

game::WorldType GameTrophyProgress::currentWorldType() const { return gameCont_.getCurrentWorldType(); }

bool GameTrophyProgress::isLastLevelOfWorld() const { return gameCont_.isCurrentLevelLastInWorld(); }

bool GameTrophyProgress::hasMedalInAllLevelsOfWorld() const { return gameCont_.hasMedalInAllLevelsInCurrentWorld(); }

game::TrophyReferenceId GameTrophyProgress::worldCompleteTrophy() const {
    return gameCont_.getCurrentWorldCompleteTrophy();
}

game::Medal GameTrophyProgress::bestMedal() const { return gameCont_.getBestMedalForCurrentLevel(); }

void GameTrophyProgress::setBestMedal(game::Medal medal) { gameCont_.setBestMedalForCurrentLevel(medal); }

bool GameTrophyProgress::hasGoldInAllLevels(game::WorldTheme theme) const {
    return gameCont_.hasGoldInAllLevelsForTheme(theme);
}

bool GameTrophyProgress::isUnlocked(game::TrophyReferenceId trophy) const {
    return trophyData_ && gameCont_.isTrophyUnlocked(*trophyData_, static_cast<int>(trophy));
}

// Needs the catalogue and a callable both: calling an empty std::function throws, so an unset
// unlock_ makes this do nothing.
void GameTrophyProgress::unlock(game::TrophyReferenceId trophy) {
    if (trophyData_ && unlock_) unlock_(trophy);
}

void GameTrophyProgress::resetProgress(game::TrophyReferenceId trophy) {
    if (trophyData_) gameCont_.resetTrophyProgress(*trophyData_, static_cast<int>(trophy));
}

// Empty without a catalogue, so the result can be appended to a log line without a check.
std::string GameTrophyProgress::trophyName(game::TrophyReferenceId trophy) const {
    return trophyData_ ? trophyData_->getTrophyName(static_cast<int>(trophy)) : std::string();
}

// False without a catalogue, which makes LevelTrophyRules return before goldRepairDone; a pass
// that could unlock nothing is not recorded as done.
bool GameTrophyProgress::isGoldRepairDue() const { return trophyData_ && gameCont_.shouldCheckForGoldInAllTrophyBug(); }

void GameTrophyProgress::goldRepairDone() { gameCont_.didCheckForGoldInAllTrophyBug(); }

}  // namespace level
