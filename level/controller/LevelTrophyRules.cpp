/*
 * Works out what the end of an attempt changes in the player's medals and trophies, reading and
 * writing through the progress interface. A level end first stores a better medal, then looks at
 * the gold trophies and world completion, and last runs the repair pass; the order matters because
 * the later checks read what the earlier steps stored. A failed attempt resets ring counters
 * through its own entry point.
 */
#include "level/controller/LevelTrophyRules.h"

#include "level/controller/LevelTrophyProgress.h"

#include "engine/Log.h"

#include <iterator>
#include <string>

namespace level {

using game::TrophyReferenceId;
using game::WorldTheme;

namespace {

// The themes with a gold-in-all-levels trophy, and that trophy, in the same order.
constexpr WorldTheme GOLD_IN_ALL_THEMES[] = {WorldTheme::Leisure, WorldTheme::Western, WorldTheme::Pirate,
                                             WorldTheme::Snow};
// The loops run to the size of GOLD_IN_ALL_THEMES and use the same index here, so a theme added
// there needs its trophy at the same place, or the read goes past the end.
constexpr TrophyReferenceId GOLD_IN_ALL_TROPHIES[] = {
    TrophyReferenceId::LeisureGoldInAllLevels, TrophyReferenceId::WesternGoldInAllLevels,
    TrophyReferenceId::PirateGoldInAllLevels, TrophyReferenceId::SnowGoldInAllLevels};
// These need no table of trophies beside them: the master themes share MasterGoldInAllLevels.
constexpr WorldTheme MASTER_THEMES[] = {WorldTheme::MasterLeisure, WorldTheme::MasterWestern,
                                        WorldTheme::MasterPirate, WorldTheme::MasterSnow};

constexpr TrophyReferenceId LEISURE_STARS[] = {TrophyReferenceId::LeisureStars1, TrophyReferenceId::LeisureStars2};
constexpr TrophyReferenceId WESTERN_STARS[] = {TrophyReferenceId::WesternStars1, TrophyReferenceId::WesternStars2};
constexpr TrophyReferenceId PIRATE_STARS[] = {TrophyReferenceId::PirateStars1, TrophyReferenceId::PirateStars2};
constexpr TrophyReferenceId SNOW_STARS[] = {TrophyReferenceId::SnowStars1, TrophyReferenceId::SnowStars2};
constexpr TrophyReferenceId LEISURE_RINGS[] = {TrophyReferenceId::LeisureRings1, TrophyReferenceId::LeisureRings2};
constexpr TrophyReferenceId WESTERN_RINGS[] = {TrophyReferenceId::WesternRings1, TrophyReferenceId::WesternRings2};
constexpr TrophyReferenceId PIRATE_RINGS[] = {TrophyReferenceId::PirateRings1, TrophyReferenceId::PirateRings2};
constexpr TrophyReferenceId SNOW_RINGS[] = {TrophyReferenceId::SnowRings1, TrophyReferenceId::SnowRings2};

}  // namespace

// The spans view static arrays and stay valid after the call. Any other theme gives an empty span,
// which a loop passes over.
std::span<const TrophyReferenceId> LevelTrophyRules::starTrophies(WorldTheme theme) {
    switch (theme) {
        case WorldTheme::Leisure:
        case WorldTheme::MasterLeisure: return LEISURE_STARS;
        case WorldTheme::Western:
        case WorldTheme::MasterWestern: return WESTERN_STARS;
        case WorldTheme::Pirate:
        case WorldTheme::MasterPirate: return PIRATE_STARS;
        case WorldTheme::Snow:
        case WorldTheme::MasterSnow: return SNOW_STARS;
        default: return {};
    }
}

std::span<const TrophyReferenceId> LevelTrophyRules::ringTrophies(WorldTheme theme) {
    switch (theme) {
        case WorldTheme::Leisure:
        case WorldTheme::MasterLeisure: return LEISURE_RINGS;
        case WorldTheme::Western:
        case WorldTheme::MasterWestern: return WESTERN_RINGS;
        case WorldTheme::Pirate:
        case WorldTheme::MasterPirate: return PIRATE_RINGS;
        case WorldTheme::Snow:
        case WorldTheme::MasterSnow: return SNOW_RINGS;
        default: return {};
    }
}

// Takes back both counters of the pair: a failure in MasterPirate resets PirateRings1 and
// PirateRings2. A theme without ring counters resets nothing.
void LevelTrophyRules::attemptFailed() {
    for (TrophyReferenceId trophy : ringTrophies(progress_.currentTheme())) progress_.resetProgress(trophy);
}

void LevelTrophyRules::levelEnded(game::Medal medal) {
    if (medal != game::Medal::None) {
        // Compares the enum's numbers, so these must rise with the medal's worth. An equal medal
        // does not pass: a second Gold in a level neither stores nor checks the gold trophies
        // again.
        if (static_cast<int>(medal) > static_cast<int>(progress_.bestMedal())) {
            // Has to come before the gold check, which asks for gold in all levels and counts this
            // level only once its medal is stored.
            progress_.setBestMedal(medal);
            if (medal == game::Medal::Gold) unlockGoldTrophies();
        }
        // Any medal completes the world, better than the stored one or not.
        const bool worldComplete = progress_.currentWorldType() == game::WorldType::Bonus
                                       ? progress_.hasMedalInAllLevelsOfWorld()
                                       : progress_.isLastLevelOfWorld();
        // For a Bonus world the test above reads stored medals, so it too depends on setBestMedal
        // having run. Winning again asks for the same unlock again, which leaves the trophy as it
        // is.
        if (worldComplete) progress_.unlock(progress_.worldCompleteTrophy());
    }
    // Stands outside the medal test, so a failed attempt also runs a pass that is due.
    repairGoldInAllTrophies();
}

void LevelTrophyRules::unlockGoldTrophies() {
    const WorldTheme theme = progress_.currentTheme();
    if (game::isMasterTheme(theme)) {
        bool all = true;
        // Stops asking after the first master theme that lacks a gold, since && skips the query
        // once all is false.
        for (WorldTheme master : MASTER_THEMES) all = all && progress_.hasGoldInAllLevels(master);
        if (all) progress_.unlock(TrophyReferenceId::MasterGoldInAllLevels);
        return;
    }
    // A theme without a row in the table matches nothing here and unlocks nothing.
    for (std::size_t i = 0; i < std::size(GOLD_IN_ALL_THEMES); ++i) {
        if (GOLD_IN_ALL_THEMES[i] != theme) continue;
        if (progress_.hasGoldInAllLevels(theme)) progress_.unlock(GOLD_IN_ALL_TROPHIES[i]);
        bool allFour = true;
        // Looks at the trophies, not the medals, and relies on the unlock above having taken
        // effect. With the Leisure, Western and Pirate trophies held, the last gold in Snow
        // unlocks the Snow trophy and then, in the same call, GoldInAllLevels.
        for (TrophyReferenceId trophy : GOLD_IN_ALL_TROPHIES) allFour = allFour && progress_.isUnlocked(trophy);
        if (allFour) progress_.unlock(TrophyReferenceId::GoldInAllLevels);
    }
}

// Early versions could miss a gold-in-all-levels trophy; installations that played them get
// what they earned at their first level end.
void LevelTrophyRules::repairGoldInAllTrophies() {
    if (!progress_.isGoldRepairDue()) return;
    engine::Log::info("Checking for unawarded trophies...");
    bool allGold = true;
    for (std::size_t i = 0; i < std::size(GOLD_IN_ALL_THEMES); ++i) {
        const TrophyReferenceId trophy = GOLD_IN_ALL_TROPHIES[i];
        // A trophy already held counts as gold for its theme, so allGold stays true without a look
        // at the medals.
        if (progress_.isUnlocked(trophy)) continue;
        engine::Log::info("  Checking theme: " + std::string(game::worldThemeName(GOLD_IN_ALL_THEMES[i])));
        if (progress_.hasGoldInAllLevels(GOLD_IN_ALL_THEMES[i])) {
            engine::Log::info("   Found a trophy to unlock! " + progress_.trophyName(trophy));
            progress_.unlock(trophy);
        } else {
            allGold = false;
        }
    }
    // With three trophies held and the fourth found by the loop, allGold is still true and the
    // overall trophy follows. One theme short of gold is enough to leave it locked.
    if (allGold && !progress_.isUnlocked(TrophyReferenceId::GoldInAllLevels)) {
        engine::Log::info("  Found a trophy to unlock! " + progress_.trophyName(TrophyReferenceId::GoldInAllLevels));
        progress_.unlock(TrophyReferenceId::GoldInAllLevels);
    }
    // Reached whether or not something was unlocked; a theme still short of gold is left to
    // unlockGoldTrophies.
    progress_.goldRepairDone();
}

}  // namespace level
