#pragma once

#include "game/catalogue/Medal.h"
#include "game/catalogue/WorldTheme.h"
#include "game/trophy/TrophyReferenceId.h"

#include <span>

namespace level {

class LevelTrophyProgress;

// The trophy rules of a level that need no scene: which counters stars and rings feed, what a
// failed attempt takes back, and what a level end with a medal unlocks.
class LevelTrophyRules {
public:
    // The star and the ring counters a theme's family feeds, first of the pair first; a master
    // theme feeds its plain theme's counters, the Bonus themes none.
    static std::span<const game::TrophyReferenceId> starTrophies(game::WorldTheme theme);
    static std::span<const game::TrophyReferenceId> ringTrophies(game::WorldTheme theme);

    explicit LevelTrophyRules(LevelTrophyProgress& progress) : progress_(progress) {}

    // A crash or a flight out of the world: ring counters count only attempts that do not fail.
    void attemptFailed();

    // At every level end, with the medal won (None after a failed attempt): stores a better
    // medal, unlocks the gold and world completion trophies it earns, and runs the gold repair
    // pass when it is due.
    void levelEnded(game::Medal medal);

private:
    void unlockGoldTrophies();
    void repairGoldInAllTrophies();

    LevelTrophyProgress& progress_;
};

}  // namespace level
