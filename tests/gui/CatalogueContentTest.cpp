// Checks the shipped disc, trophy and upgrade catalogues against the rules the game relies on:
// identities complete and unique, win-only discs unbuyable, trophies in id order, the upgrades
// and their effect tables in step, and texture paths inside the resource layout.

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::json;

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. After a failure
// the caller gets a discarded value, and its first at() throws, which ends that test as failed.
Json readCatalogue(const std::string& name) {
    const std::string path = std::string(TARNWICK_DATA_DIR) + "/catalogue/" + name;
    std::ifstream in(path);
    EXPECT_TRUE(in.good()) << "cannot open " << path;
    // The last argument turns exceptions off; a syntax error then gives a discarded value, which
    // the next check reports together with the path.
    Json json = Json::parse(in, nullptr, false);
    EXPECT_FALSE(json.is_discarded()) << path << " is not valid JSON";
    return json;
}

// The save-key names of every disc identity, None excluded: 001-094, the ten Bonus discs, 095-104.
std::vector<std::string> allVoliskIds() {
    // The order differs from that of the catalogue, which has the bonus discs in the middle. The
    // caller compares sets and sizes, so it does not matter here.
    std::vector<std::string> ids;
    char buffer[32];
    for (int n = 1; n <= 104; ++n) {
        // Pads to three digits, so 7 becomes "Volisk007". The bonus names below are not padded.
        std::snprintf(buffer, sizeof buffer, "Volisk%03d", n);
        ids.emplace_back(buffer);
    }
    for (int n = 1; n <= 10; ++n) ids.push_back("BonusLevel" + std::to_string(n));
    return ids;
}

const std::vector<std::string>& trophyIdsInOrder() {
    // The position in this list is the trophy's index, for example 7 for Loops. The list is built
    // on the first call and lives until the program ends, so handing out a reference is fine.
    static const std::vector<std::string> ids = {
        "SpeedFast", "SpeedFaster", "SpeedFastest", "Crashes", "PlayTime1", "PlayTime2", "PlayTime3", "Loops",
        "PowerCurves", "GoldInAllLevels", "CompleteBonusLevels", "CompleteLeisure1", "CompleteLeisure2",
        "CompleteLeisure3", "CowCrash", "FerrisWheel", "LeisureStars1", "LeisureStars2", "LeisureRings1",
        "LeisureRings2", "LeisureGoldInAllLevels", "CompleteWestern1", "CompleteWestern2", "CompleteWestern3",
        "WesternTown", "IndianCamp", "WesternStars1", "WesternStars2", "WesternRings1", "WesternRings2",
        "WesternGoldInAllLevels", "CompletePirate1", "CompletePirate2", "CompletePirate3", "PirateCave",
        "SharkCrash", "PirateStars1", "PirateStars2", "PirateRings1", "PirateRings2", "PirateGoldInAllLevels",
        "CompleteSnow1", "CompleteSnow2", "CompleteSnow3", "IceFishing", "SnowMan", "SnowStars1", "SnowStars2",
        "SnowRings1", "SnowRings2", "SnowGoldInAllLevels", "CompleteMaster", "MasterGoldInAllLevels"};
    return ids;
}

bool isCountingTrophy(const std::string& id) {
    // Goes by the name: any id with "Stars" or "Rings" in it counts progress. With the three named
    // ones this makes 19 of the 53, and a new id containing either word would need a target too.
    return id == "Crashes" || id == "Loops" || id == "PowerCurves" || id.find("Stars") != std::string::npos ||
           id.find("Rings") != std::string::npos;
}

// A resource path under the given folder: relative, no "..", no extension, no spaces.
void expectResourcePath(const std::string& path, const std::string& folder, const std::string& what) {
    // rfind with position 0 succeeds only if the path starts with the folder.
    EXPECT_EQ(path.rfind(folder, 0), 0u) << what << ": " << path;
    EXPECT_EQ(path.find(".."), std::string::npos) << what << ": " << path;
    EXPECT_EQ(path.find(' '), std::string::npos) << what << ": " << path;
    EXPECT_EQ(path.find(".png"), std::string::npos) << what << ": " << path;
    // Refuses a path that is nothing but the folder, which would pass the checks above.
    EXPECT_GT(path.size(), folder.size()) << what;
}

void expectTexts(const Json& entry, const std::string& what) {
    for (const char* field : {"name", "specialText", "description"}) {
        // Must come before the access below, because reading a missing key of a constant object is
        // undefined. A failure leaves this helper only; the calling test goes on with its next
        // check.
        ASSERT_TRUE(entry.contains(field) && entry[field].is_string()) << what << " lacks " << field;
        EXPECT_FALSE(entry[field].get<std::string>().empty()) << what << " has an empty " << field;
    }
}

TEST(CatalogueContent, VolisksCompleteUniqueAndPricedByTier) {
    const Json data = readCatalogue("volisks.json");
    const auto prices = data.at("voliskPrices").get<std::vector<int>>();
    const auto levels = data.at("voliskRequiredLevels").get<std::vector<int>>();
    // The two tables are parallel, one row per price category, and the loop below uses one index
    // for both.
    ASSERT_EQ(prices.size(), levels.size());

    // At least six buyable tiers, dearer as the required player level rises.
    std::vector<std::pair<int, int>> buyable;
    for (std::size_t i = 0; i < prices.size(); ++i) {
        // A price of 0 means free and a negative one win-only, so neither takes part in the
        // comparison of tiers.
        if (prices[i] > 0) buyable.emplace_back(levels[i], prices[i]);
    }
    EXPECT_GE(buyable.size(), 6u);
    // Pairs sort by level first and then by price, so comparing neighbours is enough. Levels 5 and
    // 8 that both cost 100 would pass the level check and fail the price check.
    std::sort(buyable.begin(), buyable.end());
    for (std::size_t i = 1; i < buyable.size(); ++i) {
        EXPECT_LT(buyable[i - 1].first, buyable[i].first) << "two tiers share a required level";
        EXPECT_LT(buyable[i - 1].second, buyable[i].second) << "a later tier is not dearer";
    }

    const Json& volisks = data.at("volisks");
    ASSERT_TRUE(volisks.is_array());
    const auto expectedIds = allVoliskIds();
    std::set<std::string> seen;
    std::set<std::string> names;
    std::set<std::string> textureNames;
    for (std::size_t i = 0; i < volisks.size(); ++i) {
        const Json& entry = volisks[i];
        // A missing id becomes an empty string, so the entry is still named in messages; the
        // comparison of the id sets at the end then fails.
        const std::string id = entry.value("id", "");
        const std::string what = "disc " + std::to_string(i) + " (" + id + ")";
        expectTexts(entry, what);
        EXPECT_NE(id, "None") << what;
        EXPECT_TRUE(seen.insert(id).second) << what << ": duplicate id";
        EXPECT_TRUE(names.insert(entry.value("name", "")).second) << what << ": duplicate name";
        const std::string textureName = entry.value("textureName", "");
        // The catalogue stores the bare name, so the folder is put in front here. The checks that
        // matter are those for length, spaces, ".." and the extension.
        expectResourcePath("Textures/Volisks/" + textureName, "Textures/Volisks/", what);
        EXPECT_TRUE(textureNames.insert(textureName).second) << what << ": shares its texture";

        const int category = entry.value("priceCategory", -1);
        // A missing category reads as -1 and stops here. Both limits are asserted because the
        // category is used as an index just below.
        ASSERT_GE(category, 0) << what;
        ASSERT_LT(category, static_cast<int>(prices.size())) << what;
        const bool bonus = id.rfind("BonusLevel", 0) == 0;
        if (bonus) {
            EXPECT_LT(prices[category], 0) << what << " must be win-only";
        } else {
            EXPECT_GE(prices[category], 0) << what << " cannot be won, so it must be buyable or free";
        }
    }
    // The sets show missing and unknown ids, and the size shows surplus entries: a repeated id
    // would leave the set at 114 but make 115 entries.
    EXPECT_EQ(seen, std::set<std::string>(expectedIds.begin(), expectedIds.end()));
    EXPECT_EQ(volisks.size(), expectedIds.size());

    // A fresh installation flies disc 0, so it must be free.
    ASSERT_FALSE(volisks.empty());
    // The loop has already ended the test for a category outside the table, so this index is in
    // range.
    EXPECT_EQ(prices[volisks[0].value("priceCategory", -1)], 0);
}

TEST(CatalogueContent, TrophiesSortedWithTargetsAndThresholds) {
    const Json data = readCatalogue("trophies.json");
    const Json& trophies = data.at("trophyData");
    const auto& ids = trophyIdsInOrder();
    // Asserted because the loop reads both lists with one index.
    ASSERT_EQ(trophies.size(), ids.size());
    std::map<std::string, int> targets;
    for (std::size_t i = 0; i < trophies.size(); ++i) {
        const Json& entry = trophies[i];
        const std::string what = "trophy " + std::to_string(i);
        // Checks the position as well as the presence, since the game uses the enum value of a
        // trophy as its index.
        EXPECT_EQ(entry.value("id", ""), ids[i]) << what << " is out of order";
        expectTexts(entry, what);
        expectResourcePath(entry.value("texture", ""), "Textures/Trophies/", what);
        // The fallback of -1 fails in both branches below, so a missing target is noticed for
        // either kind of trophy.
        const int target = entry.value("progressToUnlockAt", -1);
        // Filed under the expected id, so the comparison of the families works on the same keys
        // even if an entry is out of order.
        targets[ids[i]] = target;
        if (isCountingTrophy(ids[i])) {
            EXPECT_GT(target, 0) << what << " counts progress and needs a target";
        } else {
            EXPECT_EQ(target, 0) << what << " unlocks at once and takes no target";
        }
    }
    for (const char* family : {"Leisure", "Western", "Pirate", "Snow"}) {
        const std::string f(family);
        // The second trophy of a pair must ask for more than the first, or both would unlock
        // together.
        EXPECT_LT(targets[f + "Stars1"], targets[f + "Stars2"]) << f;
        EXPECT_LT(targets[f + "Rings1"], targets[f + "Rings2"]) << f;
    }

    EXPECT_EQ(data.at("playTimeTrophies").get<std::vector<std::string>>(),
              (std::vector<std::string>{"PlayTime1", "PlayTime2", "PlayTime3"}));
    const auto seconds = data.at("playTimeTrophySeconds").get<std::vector<int>>();
    ASSERT_EQ(seconds.size(), 3u);
    EXPECT_GT(seconds[0], 0);
    // is_sorted lets equal times pass; the strict comparisons rule them out.
    EXPECT_TRUE(std::is_sorted(seconds.begin(), seconds.end()) && seconds[0] < seconds[1] && seconds[1] < seconds[2]);

    // A throw alone reaches 150 units/s, so the slowest threshold must ask for more than a throw.
    const auto speeds = data.at("voliskSpeedForTrophies").get<std::vector<float>>();
    ASSERT_EQ(speeds.size(), 3u);
    EXPECT_GT(speeds[0], 150.0f);
    EXPECT_LT(speeds[0], speeds[1]);
    EXPECT_LT(speeds[1], speeds[2]);
}

TEST(CatalogueContent, UpgradesCompleteWithEffectTables) {
    const Json data = readCatalogue("upgrades.json");
    const Json& upgrades = data.at("upgradeData");
    // Wallpapers share one refId, so their count may exceed 1 and levelsByRef keeps the last
    // entry. The levels are checked below just for ids that must occur once.
    std::map<std::string, int> countByRef;
    std::map<std::string, std::size_t> levelsByRef;
    std::set<std::string> wallpapers;
    for (std::size_t i = 0; i < upgrades.size(); ++i) {
        const Json& entry = upgrades[i];
        const std::string ref = entry.value("refId", "");
        const std::string what = "upgrade " + std::to_string(i) + " (" + ref + ")";
        for (const char* field : {"name", "description"}) {
            EXPECT_FALSE(entry.value(field, "").empty()) << what << " lacks " << field;
        }
        const auto costs = entry.at("levelCosts").get<std::vector<int>>();
        // Level 0 is the state before any purchase, so an upgrade needs at least one more level to
        // be sold.
        ASSERT_GE(costs.size(), 2u) << what;
        EXPECT_EQ(costs[0], 0) << what << ": level 0 is never charged";
        for (std::size_t l = 1; l < costs.size(); ++l) {
            // Costs such as 0, 10, 20 pass. As level 1 must cost more than level 0, no level can
            // be had for nothing.
            EXPECT_GT(costs[l], costs[l - 1]) << what << " level " << l;
        }
        const auto textures = entry.at("levelTextures").get<std::vector<std::string>>();
        EXPECT_EQ(textures.size(), costs.size()) << what << ": one picture per level";
        for (const auto& texture : textures) expectResourcePath(texture, "Textures/Upgrades/", what);

        ++countByRef[ref];
        levelsByRef[ref] = costs.size();
        const std::string wallpaper = entry.value("wallPaperFilename", "");
        // The file name becomes part of the save key, so two wallpapers with the same file would
        // share one stored level. Other upgrades must leave the field empty.
        if (ref == "WallPaper") {
            EXPECT_FALSE(wallpaper.empty()) << what;
            EXPECT_EQ(wallpaper.find('/'), std::string::npos) << what;
            EXPECT_TRUE(wallpapers.insert(wallpaper).second) << what << ": two wallpapers share a file";
        } else {
            EXPECT_TRUE(wallpaper.empty()) << what;
        }
    }

    const std::map<std::string, const char*> tables = {
        {"StarMagnet", "starMagnetSizeMultiplier"}, {"XPBoost", "xpBoostMultiplier"}, {"RandomSpawn", "randomSpawnChance"}};
    for (const auto& [ref, table] : tables) {
        EXPECT_EQ(countByRef[ref], 1) << ref << " must exist exactly once";
        EXPECT_GE(levelsByRef[ref], 4u) << ref;
        EXPECT_LE(levelsByRef[ref], 6u) << ref;
        const auto effects = data.at(table).get<std::vector<float>>();
        // The level is the index into the effect table, so level 0 needs a value too: 4 costs go
        // with 4 effects.
        EXPECT_EQ(effects.size(), levelsByRef[ref]) << table;
        // Equal neighbours are allowed here, unlike in the costs.
        EXPECT_TRUE(std::is_sorted(effects.begin(), effects.end())) << table << " must not get worse with a level";
    }
    // Level 0 must change nothing: a factor of 1 for the two multipliers and a chance of 0.
    EXPECT_FLOAT_EQ(data.at("starMagnetSizeMultiplier")[0].get<float>(), 1.0f);
    EXPECT_FLOAT_EQ(data.at("xpBoostMultiplier")[0].get<float>(), 1.0f);
    EXPECT_FLOAT_EQ(data.at("randomSpawnChance")[0].get<float>(), 0.0f);
    // The table is sorted, so its last value is the largest and the limit of 100 holds for all
    // levels.
    EXPECT_LE(data.at("randomSpawnChance").back().get<float>(), 100.0f);

    EXPECT_GE(wallpapers.size(), 2u);
    EXPECT_EQ(countByRef["BuyAll"], 1);
    EXPECT_GE(levelsByRef["BuyAll"], 2u);
    EXPECT_EQ(countByRef.count("None"), 0u);
}

}  // namespace
