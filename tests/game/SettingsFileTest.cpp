/*
 * Plays through one of nearly everything that gets saved, then compares the whole settings file
 * with a written-out list of keys and values. The file is read with SQLite directly, so a key that
 * the store writes and reads back under the same wrong name is still caught. The small catalogues
 * supply fixed prices, which makes the final balance predictable.
 */
#include "GameFixture.h"
#include "SmallCatalogues.h"

#include <sqlite3.h>

#include <map>

namespace game_test {

// The saved game is the settings file: read it back without the store to see the exact keys.
class SettingsFileTest : public GameFixture {
protected:
    // Opens the file read-only and copies every row into a map. If the query cannot be prepared,
    // the statement stays null, the loop is skipped and the map comes back empty.
    std::map<std::string, std::string> readFileDirectly() {
        std::map<std::string, std::string> rows;
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open_v2(settingsFile().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT key, value FROM settings", -1, &statement, nullptr), SQLITE_OK);
        while (statement && sqlite3_step(statement) == SQLITE_ROW) {
            const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
            // The text pointers last only until the next step, so both are copied into strings
            // here. A NULL column becomes an empty string.
            rows[key ? key : ""] = value ? value : "";
        }
        // The statement has to go first, because sqlite3_close refuses to close a connection that
        // still has one open.
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return rows;
    }
};

TEST_F(SettingsFileTest, ProgressIsWrittenUnderItsExactKeys) {
    SmallVoliskData discs;
    FullTrophyData trophies;
    SmallUpgradeData upgrades;

    gc().addToPlayerAccountBalance(300);
    gc().addToPlayerXP(30);
    gc().addToTotalPlayTime(4.5f);
    gc().toggleSound();
    gc().toggleControlScheme();
    gc().buyWorld(1);
    gc().setBestMedalForLevel(13, 9, game::Medal::Gold);
    gc().setBestMedalForLevel(12, 0, game::Medal::Silver);
    gc().buyVolisk(discs, 1);
    // The 1 is a place in the catalogue, but the file gets the id's number: entry 1 is Volisk002,
    // saved as "2".
    gc().setCurrentVolisk(discs, 1);
    gc().unlockTrophy(trophies, static_cast<int>(game::TrophyReferenceId::CowCrash));
    gc().addToTrophyProgress(trophies, static_cast<int>(game::TrophyReferenceId::LeisureStars1), 3);
    gc().didCheckForGoldInAllTrophyBug();
    gc().buyUpgrade(upgrades, 2, discs);
    // Entry 3 is a wallpaper. Several entries share the WallPaper id, so its key also carries the
    // file name.
    gc().buyUpgrade(upgrades, 3, discs);
    gc().didShowWelcomeMessage();
    gc().disableReviewRequestForToday();
    gc().didShowPopupWithId("bonusworld");
    gc().onVoliskServerConnectAdControlUpdate(2);
    restart();
    gc().awardDailyRewardCoins();

    const std::map<std::string, std::string> rows = readFileDirectly();
    const std::map<std::string, std::string> expected = {
        {"hasstartedbefore", "1"},
        {"firstrun.version", "1.0.0"},
        {"firstrun.dayofyear", "166"},
        {"player.accountbalance", "185"},  // 300 - 30 - 40 - 20 - 50 + 25
        {"player.xp", "30"},
        {"totalplaytime", "4.5"},
        {"option.sound", "0"},
        {"option.controlscheme", "1"},
        {"world.leisure02.ispurchased", "1"},
        {"lvl.pirate02.LevelB2.medal", "3"},
        {"lvl.leisure00.LevelM.medal", "2"},
        {"volisk.Volisk002.ispurchased", "1"},
        {"volisk.newcount.trophyroom", "3"},
        {"volisk.newcount.voliskselect", "3"},
        {"lastusedvolisk", "2"},
        {"trophy.CowCrash.unlocked", "1"},
        {"trophy.newcount.trophyroom", "1"},
        {"trophy.LeisureStars1.progress", "3"},
        {"checkedgoldtrophies", "1"},
        {"upgrade.XPBoost.currentlevel", "1"},
        {"upgrade.WallPaper.wallpaper_park.currentlevel", "1"},
        {"lastwelcomemsgversion", "1.0.0"},
        {"reviewrequest.disabled.day", "166"},
        {"popupshown.bonusworld", "1"},
        {"app.adcontrol", "2"},
        {"dailyrewardgiven", "166"},
    };
    for (const auto& [key, value] : expected) {
        ASSERT_TRUE(rows.count(key)) << key;
        // Compared as a number, so the way the fraction is written as text does not matter.
        if (key == "totalplaytime") {
            EXPECT_DOUBLE_EQ(std::stod(rows.at(key)), 4.5) << key;
        } else {
            EXPECT_EQ(rows.at(key), value) << key;
        }
    }
    // Every expected key was found above, so equal sizes mean that the file holds no key beyond
    // the list.
    EXPECT_EQ(rows.size(), expected.size());
}

}  // namespace game_test
