/*
 * Checks the trophy rules by playing them against an in-memory progress table instead of a real
 * save. A case fills the table's fields, hands the table to a rules object and makes one call for
 * a failed attempt or a level end. The rules write back into that same table, so the test then
 * compares the recorded unlocks, resets, best medal and repair flag with expected values. Those
 * lists are compared element by element, so the order in which the rules act is part of what is
 * tested.
 */
#include "level/controller/LevelTrophyProgress.h"
#include "level/controller/LevelTrophyRules.h"

#include "engine/LogCapture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace level_test {

using game::Medal;
using game::TrophyReferenceId;
using game::WorldTheme;
using game::WorldType;
using T = TrophyReferenceId;

namespace {

// A player's progress as a plain table; unlocks are kept in the order they happen.
class TableProgress final : public level::LevelTrophyProgress {
public:
    // The defaults describe an ordinary Leisure level that is not the last one, with no medal won
    // and no repair due. A test therefore sets just the fields its case depends on.
    WorldTheme theme = WorldTheme::Leisure;
    WorldType type = WorldType::Normal;
    bool lastLevel = false;
    bool medalInAllLevels = false;
    // The tests leave this at its default, so CompleteLeisure1 means "this world is complete" in
    // each table row, even one that plays a Western level.
    TrophyReferenceId worldTrophy = T::CompleteLeisure1;
    Medal best = Medal::None;
    // Independent of best: storing a gold medal adds nothing here, so a case in which this gold
    // finishes a theme must list that theme itself.
    std::set<WorldTheme> goldEverywhere;
    // Holds what the player owns, including trophies a case puts in beforehand; unlocks records
    // just those added through unlock().
    std::set<TrophyReferenceId> unlocked;
    std::vector<TrophyReferenceId> unlocks;
    // Repeats are kept, so resetting one counter twice would show up as an extra entry.
    std::vector<TrophyReferenceId> resets;
    bool repairDue = false;
    bool repairDone = false;

    WorldTheme currentTheme() const override { return theme; }
    WorldType currentWorldType() const override { return type; }
    bool isLastLevelOfWorld() const override { return lastLevel; }
    bool hasMedalInAllLevelsOfWorld() const override { return medalInAllLevels; }
    TrophyReferenceId worldCompleteTrophy() const override { return worldTrophy; }
    Medal bestMedal() const override { return best; }
    void setBestMedal(Medal medal) override { best = medal; }
    bool hasGoldInAllLevels(WorldTheme t) const override { return goldEverywhere.contains(t); }
    bool isUnlocked(TrophyReferenceId trophy) const override { return unlocked.contains(trophy); }
    void unlock(TrophyReferenceId trophy) override {
        // The insert reports whether the trophy was new. Unlocking one already owned leaves the
        // list alone, so expected lists name new trophies only.
        if (unlocked.insert(trophy).second) unlocks.push_back(trophy);
    }
    void resetProgress(TrophyReferenceId trophy) override { resets.push_back(trophy); }
    std::string trophyName(TrophyReferenceId trophy) const override {
        // The prefix makes a name given by this method distinguishable in the log from the bare
        // identifier.
        return "Trophy " + std::string(game::trophyReferenceIdName(trophy));
    }
    // Finishing the pass turns this false although repairDue stays set, which is what lets a
    // second level end on the same table skip the pass.
    bool isGoldRepairDue() const override { return repairDue && !repairDone; }
    void goldRepairDone() override { repairDone = true; }
};

// Plain and master themes are kept apart because they earn different gold trophies; bonus themes
// belong to neither set.
const std::set<WorldTheme> ALL_PLAIN = {WorldTheme::Leisure, WorldTheme::Western, WorldTheme::Pirate, WorldTheme::Snow};
const std::set<WorldTheme> ALL_MASTER = {WorldTheme::MasterLeisure, WorldTheme::MasterWestern,
                                         WorldTheme::MasterPirate, WorldTheme::MasterSnow};

}  // namespace

// The master theme shares its plain theme's counters: MasterSnow is expected to give SnowStars1
// and SnowStars2, just as Snow does. Bonus and undefined themes must give empty lists, not fail.
TEST(LevelTrophyRulesTest, StarsAndRingsFeedTheCountersOfTheirThemeFamilyAndBonusThemesFeedNone) {
    struct Case {
        WorldTheme theme;
        std::vector<TrophyReferenceId> stars;
        std::vector<TrophyReferenceId> rings;
    };
    const Case cases[] = {
        {WorldTheme::Leisure, {T::LeisureStars1, T::LeisureStars2}, {T::LeisureRings1, T::LeisureRings2}},
        {WorldTheme::MasterLeisure, {T::LeisureStars1, T::LeisureStars2}, {T::LeisureRings1, T::LeisureRings2}},
        {WorldTheme::Western, {T::WesternStars1, T::WesternStars2}, {T::WesternRings1, T::WesternRings2}},
        {WorldTheme::MasterWestern, {T::WesternStars1, T::WesternStars2}, {T::WesternRings1, T::WesternRings2}},
        {WorldTheme::Pirate, {T::PirateStars1, T::PirateStars2}, {T::PirateRings1, T::PirateRings2}},
        {WorldTheme::MasterPirate, {T::PirateStars1, T::PirateStars2}, {T::PirateRings1, T::PirateRings2}},
        {WorldTheme::Snow, {T::SnowStars1, T::SnowStars2}, {T::SnowRings1, T::SnowRings2}},
        {WorldTheme::MasterSnow, {T::SnowStars1, T::SnowStars2}, {T::SnowRings1, T::SnowRings2}},
        {WorldTheme::BonusLeisure, {}, {}},
        {WorldTheme::BonusWestern, {}, {}},
        {WorldTheme::BonusPirate, {}, {}},
        {WorldTheme::Undefined, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(game::worldThemeName(c.theme)));
        const auto stars = level::LevelTrophyRules::starTrophies(c.theme);
        const auto rings = level::LevelTrophyRules::ringTrophies(c.theme);
        // Copied into vectors so that length and order are compared whatever kind of range the
        // rules return.
        EXPECT_EQ(std::vector<TrophyReferenceId>(stars.begin(), stars.end()), c.stars);
        EXPECT_EQ(std::vector<TrophyReferenceId>(rings.begin(), rings.end()), c.rings);

        // A failed attempt takes back exactly the ring counters the family feeds.
        TableProgress progress;
        progress.theme = c.theme;
        level::LevelTrophyRules(progress).attemptFailed();
        EXPECT_EQ(progress.resets, c.rings);
        EXPECT_TRUE(progress.unlocks.empty());
    }
}

// Each row is one level end on a fresh table. In normal worlds a medal on the last level completes
// the world; in bonus worlds it takes a medal in every level, wherever the player is.
TEST(LevelTrophyRulesTest, ALevelEndStoresABetterMedalAndUnlocksWhatItEarns) {
    struct Case {
        const char* what;
        WorldTheme theme;
        WorldType type;
        bool lastLevel;
        bool medalInAllLevels;
        // The best medal before the level end; won is the new result. Gold trophies depend on the
        // step between them, so Gold after Gold earns none even when the whole theme is gold.
        Medal best;
        Medal won;
        std::set<WorldTheme> goldEverywhere;
        std::set<TrophyReferenceId> unlockedBefore;
        std::vector<TrophyReferenceId> unlocks;
        Medal bestAfter;
    };
    // Every plain theme trophy but Pirate's. Winning that one makes four, and the overall trophy
    // must follow within the same call.
    const std::set<TrophyReferenceId> otherThreeGold = {T::LeisureGoldInAllLevels, T::WesternGoldInAllLevels,
                                                        T::SnowGoldInAllLevels};
    // Second row traced: Silver is stored and Gold is won, so best becomes Gold. Pirate is gold
    // everywhere, so its trophy is unlocked; with the three owned before, that makes four, and
    // GoldInAllLevels comes after it in the list.
    const Case cases[] = {
        {"gold in the last missing Pirate level", WorldTheme::Pirate, WorldType::Normal, false, false, Medal::Silver,
         Medal::Gold, {WorldTheme::Pirate}, {}, {T::PirateGoldInAllLevels}, Medal::Gold},
        {"... with the other three theme trophies won", WorldTheme::Pirate, WorldType::Normal, false, false,
         Medal::Silver, Medal::Gold, {WorldTheme::Pirate}, otherThreeGold,
         {T::PirateGoldInAllLevels, T::GoldInAllLevels}, Medal::Gold},
        {"gold with a Pirate level still short of gold", WorldTheme::Pirate, WorldType::Normal, false, false,
         Medal::None, Medal::Gold, {}, otherThreeGold, {}, Medal::Gold},
        {"gold again: no gold rule, but the last level still completes the world", WorldTheme::Western,
         WorldType::Normal, true, false, Medal::Gold, Medal::Gold, ALL_PLAIN, {}, {T::CompleteLeisure1}, Medal::Gold},
        {"a better silver is no gold", WorldTheme::Snow, WorldType::Normal, false, false, Medal::Bronze,
         Medal::Silver, ALL_PLAIN, {}, {}, Medal::Silver},
        {"a worse medal keeps the best", WorldTheme::Snow, WorldType::Normal, false, false, Medal::Gold,
         Medal::Bronze, {}, {}, {}, Medal::Gold},
        {"bronze on the last level completes the world", WorldTheme::Leisure, WorldType::Normal, true, false,
         Medal::None, Medal::Bronze, {}, {}, {T::CompleteLeisure1}, Medal::Bronze},
        {"no medal on the last level completes nothing", WorldTheme::Leisure, WorldType::Normal, true, true,
         Medal::Silver, Medal::None, ALL_PLAIN, {}, {}, Medal::Silver},
        {"master gold needs all four master themes", WorldTheme::MasterSnow, WorldType::Normal, false, false,
         Medal::None, Medal::Gold, ALL_MASTER, {}, {T::MasterGoldInAllLevels}, Medal::Gold},
        {"master gold with one master theme short, plain Snow all gold", WorldTheme::MasterSnow, WorldType::Normal,
         false, false, Medal::None, Medal::Gold,
         {WorldTheme::MasterLeisure, WorldTheme::MasterWestern, WorldTheme::MasterPirate, WorldTheme::Snow},
         otherThreeGold, {}, Medal::Gold},
        {"bonus gold earns no gold trophy", WorldTheme::BonusWestern, WorldType::Bonus, false, false, Medal::None,
         Medal::Gold, {WorldTheme::BonusWestern, WorldTheme::Western}, otherThreeGold, {}, Medal::Gold},
        {"the last bonus level completes nothing while a bonus level lacks a medal", WorldTheme::BonusPirate,
         WorldType::Bonus, true, false, Medal::None, Medal::Bronze, {}, {}, {}, Medal::Bronze},
        {"a medal in every bonus level completes the bonus world", WorldTheme::BonusLeisure, WorldType::Bonus,
         false, true, Medal::Bronze, Medal::Bronze, {}, {}, {T::CompleteLeisure1}, Medal::Bronze},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TableProgress progress;
        progress.theme = c.theme;
        progress.type = c.type;
        progress.lastLevel = c.lastLevel;
        progress.medalInAllLevels = c.medalInAllLevels;
        progress.best = c.best;
        progress.goldEverywhere = c.goldEverywhere;
        // Written straight into the set, bypassing unlock(), so trophies owned beforehand stay out
        // of the list compared below.
        progress.unlocked = c.unlockedBefore;
        level::LevelTrophyRules(progress).levelEnded(c.won);
        EXPECT_EQ(progress.unlocks, c.unlocks);
        EXPECT_EQ(progress.best, c.bestAfter);
        // No repair is due in these rows, so an ordinary level end must not mark it as done.
        EXPECT_FALSE(progress.repairDone);
    }
}

// The repair pass looks at all four plain themes, whichever theme is being played, and then at the
// overall trophy.
TEST(LevelTrophyRulesTest, TheGoldRepairPassRunsOnceAndUnlocksOnlyWhatWasEarned) {
    struct Case {
        const char* what;
        Medal won;
        std::set<WorldTheme> goldEverywhere;
        std::set<TrophyReferenceId> unlockedBefore;
        std::vector<TrophyReferenceId> unlocks;
    };
    // In the first row Leisure and Western are unlocked, Pirate is owned already and Snow is not
    // all gold, so three of four are held and the overall trophy stays locked. The third row lists
    // no gold themes, which shows that the overall trophy depends on the four trophies owned, not
    // on the levels.
    const Case cases[] = {
        {"two themes earned, one won before, one short", Medal::None,
         {WorldTheme::Leisure, WorldTheme::Western, WorldTheme::Pirate},
         {T::PirateGoldInAllLevels},
         {T::LeisureGoldInAllLevels, T::WesternGoldInAllLevels}},
        {"all four earned, none won", Medal::None, ALL_PLAIN, {},
         {T::LeisureGoldInAllLevels, T::WesternGoldInAllLevels, T::PirateGoldInAllLevels, T::SnowGoldInAllLevels,
          T::GoldInAllLevels}},
        {"all four won, the overall trophy missing", Medal::None, {},
         {T::LeisureGoldInAllLevels, T::WesternGoldInAllLevels, T::PirateGoldInAllLevels, T::SnowGoldInAllLevels},
         {T::GoldInAllLevels}},
        {"nothing earned", Medal::Bronze, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TableProgress progress;
        // A master level that already has gold and is not the last one keeps the ordinary rules
        // quiet: None or Bronze is no improvement on Gold. Whatever gets unlocked must come from
        // the repair pass.
        progress.theme = WorldTheme::MasterLeisure;
        progress.best = Medal::Gold;
        progress.repairDue = true;
        progress.goldEverywhere = c.goldEverywhere;
        progress.unlocked = c.unlockedBefore;
        level::LevelTrophyRules rules(progress);
        rules.levelEnded(c.won);
        EXPECT_EQ(progress.unlocks, c.unlocks);
        EXPECT_TRUE(progress.repairDone);

        // Done once: trophies earned later wait for the ordinary rules.
        progress.unlocks.clear();
        // With nothing owned and all plain themes gold, a second pass would find five trophies to
        // unlock, so an empty list proves that it did not run.
        progress.unlocked.clear();
        progress.goldEverywhere = ALL_PLAIN;
        rules.levelEnded(Medal::None);
        EXPECT_TRUE(progress.unlocks.empty());
    }
}

// Three states are set up: Leisure and Western are owned, Pirate is neither owned nor earned, and
// Snow is earned but not owned.
TEST(LevelTrophyRulesTest, TheRepairPassNamesTheThemesItChecksAndTheTrophiesItFinds) {
    // Must exist before the level end, or the lines written during the call would be missed.
    engine::LogCapture log;
    TableProgress progress;
    progress.repairDue = true;
    progress.goldEverywhere = {WorldTheme::Snow};
    progress.unlocked = {T::LeisureGoldInAllLevels, T::WesternGoldInAllLevels};
    level::LevelTrophyRules(progress).levelEnded(Medal::None);
    EXPECT_TRUE(log.contains("Checking for unawarded trophies..."));
    // An owned theme trophy is skipped before its theme is named in the log, while Pirate is named
    // although nothing is found for it.
    EXPECT_FALSE(log.contains("  Checking theme: Leisure"));
    EXPECT_TRUE(log.contains("  Checking theme: Pirate"));
    EXPECT_TRUE(log.contains("   Found a trophy to unlock! Trophy SnowGoldInAllLevels"));
    // Snow brings the owned trophies to three, one short of the overall one. The "Trophy " prefix
    // matters here: without it the text would also match inside SnowGoldInAllLevels.
    EXPECT_FALSE(log.contains("Trophy GoldInAllLevels"));
}

}  // namespace level_test
