#pragma once

#include "game/catalogue/Medal.h"
#include "game/catalogue/WorldTheme.h"
#include "game/catalogue/WorldType.h"
#include "game/trophy/TrophyReferenceId.h"

#include <string>

namespace level {

// What the level's trophy rules read and change of the player's progress, for the level being
// played. The game implements it over GameController; tests over a plain table.
class LevelTrophyProgress {
public:
    virtual ~LevelTrophyProgress() = default;

    virtual game::WorldTheme currentTheme() const = 0;
    virtual game::WorldType currentWorldType() const = 0;
    virtual bool isLastLevelOfWorld() const = 0;
    virtual bool hasMedalInAllLevelsOfWorld() const = 0;
    virtual game::TrophyReferenceId worldCompleteTrophy() const = 0;

    virtual game::Medal bestMedal() const = 0;
    virtual void setBestMedal(game::Medal medal) = 0;
    virtual bool hasGoldInAllLevels(game::WorldTheme theme) const = 0;

    virtual bool isUnlocked(game::TrophyReferenceId trophy) const = 0;
    // Unlocks without a popup; a trophy unlocked before stays as it is.
    virtual void unlock(game::TrophyReferenceId trophy) = 0;
    virtual void resetProgress(game::TrophyReferenceId trophy) = 0;
    virtual std::string trophyName(game::TrophyReferenceId trophy) const = 0;

    // The gold repair pass is due once per installation.
    virtual bool isGoldRepairDue() const = 0;
    virtual void goldRepairDone() = 0;
};

}  // namespace level
