/*
 * Writes world catalogues as JSON into a data folder, loads them and checks the result or the
 * logged fault. One sound text is the basis: it is loaded as it stands, then broken in one place
 * per case, and each broken text must be refused with a message that gives line and column. The
 * last case starts an engine on a catalogue without worlds and checks that the game's look-ups
 * still answer. A text must be written before load() or the engine reads it.
 */
#include "GameFixture.h"

#include "game/catalogue/WorldCatalogue.h"

#include "engine/DataFolder.h"

#include <fstream>

namespace game_test {

namespace {

// Two worlds with every kind of level: a sound file that each case breaks in one place.
const std::string SOUND = R"({
  "worlds": [
    {
      "worldName": "Pie Creek", "sceneName": "western00", "type": "Normal", "unlockCost": 100, "unlockLevel": 5,
      "completionTrophy": "CompleteWestern1", "theme": "Western",
      "levels": [
        {"levelName": "Level 1", "sceneLevelRootObjectName": "Level1", "starsForBronze": 0, "starsForSilver": 11, "starsForGold": 15},
        {"levelName": "Level 2", "sceneLevelRootObjectName": "Level2", "starsForBronze": 0, "starsForSilver": 13, "starsForGold": 17}
      ]
    },
    {
      "worldName": "Bonus", "sceneName": "bonusdummy", "type": "Bonus", "unlockCost": 0, "unlockLevel": 0,
      "completionTrophy": "CompleteBonusLevels", "theme": "Undefined",
      "levels": [
        {"levelName": "Level 1", "sceneLevelRootObjectName": "LevelB", "starsForBronze": 0, "starsForSilver": 0, "starsForGold": 0,
         "type": "UnlockedByPlayerLevel", "unlockLevel": 5, "sceneName": "pirate02", "unlocksVolisk": "BonusLevel1", "worldThemeOverride": "BonusPirate"},
        {"levelName": "Level 2", "sceneLevelRootObjectName": "LevelB2", "starsForBronze": 0, "starsForSilver": 0, "starsForGold": 0,
         "type": "UnlockedByPlayerLevel", "unlockLevel": 10, "sceneName": "pirate02", "unlocksVolisk": "BonusLevel2", "worldThemeOverride": "BonusPirate"}
      ]
    }
  ]
})";

// "catalogue/worlds.json:line:column" of a byte offset.
std::string placeOf(const std::string& text, std::size_t offset) {
    int line = 1;
    int column = 1;
    for (std::size_t i = 0; i < offset; ++i) {
        column = text[i] == '\n' ? 1 : column + 1;
        line += text[i] == '\n' ? 1 : 0;
    }
    return std::string(game::WORLD_CATALOGUE_FILE) + ":" + std::to_string(line) + ":" + std::to_string(column);
}

}  // namespace

class WorldCatalogueFileTest : public GameFixture {
protected:
    void SetUp() override {
        // The base class must be set up first, because the data folder is created below its
        // folder().
        GameFixture::SetUp();
        data_ = folder() / "data";
        // An output stream does not create missing directories, so without this write() would
        // silently produce no file.
        std::filesystem::create_directories(data_ / "catalogue");
    }

    // Opening truncates, so each text replaces the one before. The temporary stream is closed at
    // the end of the statement, which puts the text on disk before load() reads it.
    void write(const std::string& text) { std::ofstream(data_ / game::WORLD_CATALOGUE_FILE) << text; }

    // An empty result means that the catalogue was refused; there is no partial list of worlds.
    std::optional<std::vector<game::WorldStaticData>> load() const {
        return game::loadWorldCatalogue(engine::DataFolder(data_));
    }

    std::filesystem::path data_;
};

TEST_F(WorldCatalogueFileTest, SoundFileGivesItsWorldsWithTheLevelDefaults) {
    write(SOUND);
    const auto worlds = load();
    ASSERT_TRUE(worlds);
    ASSERT_EQ(worlds->size(), 2u);
    const game::WorldStaticData& creek = (*worlds)[0];
    EXPECT_EQ(creek.worldName, "Pie Creek");
    EXPECT_EQ(creek.unlockCost, 100);
    EXPECT_EQ(creek.completionTrophy, game::TrophyReferenceId::CompleteWestern1);
    ASSERT_EQ(creek.getLevelCount(), 2);
    // Levels count from 0, so this is "Level 2". Its entry gives just names and star thresholds,
    // and the checks after starsForGold therefore show the defaults.
    const game::LevelStaticData& plain = creek.getLevelData(1);
    EXPECT_EQ(plain.starsForGold, 17);
    EXPECT_EQ(plain.type, game::LevelType::Normal);
    EXPECT_EQ(plain.unlockLevel, 0);
    // A level without its own scene has no value here, which is different from an empty name; an
    // empty name in the file is a fault.
    EXPECT_FALSE(plain.getSceneName());
    EXPECT_EQ(plain.unlocksVolisk, game::VoliskReferenceId::None);
    EXPECT_EQ(plain.worldThemeOverride, game::WorldTheme::Undefined);
    const game::LevelStaticData& bonus = (*worlds)[1].getLevelData(1);
    EXPECT_EQ(bonus.type, game::LevelType::UnlockedByPlayerLevel);
    EXPECT_EQ(bonus.unlockLevel, 10);
    EXPECT_EQ(bonus.getSceneName(), std::optional<std::string>("pirate02"));
    EXPECT_EQ(bonus.unlocksVolisk, game::VoliskReferenceId::BonusLevel2);
    EXPECT_EQ(bonus.worldThemeOverride, game::WorldTheme::BonusPirate);
}

// Each case changes one piece of the sound file; the fault names the world, the level and the
// field, at the place the "at" text starts (the next one after the change, else the one before).
TEST_F(WorldCatalogueFileTest, BrokenEntriesAreRefusedNamingThemAndTheirPlace) {
    struct Case {
        const char* what;
        // The first occurrence of "from" is replaced by "to"; "at" is the text at whose start the
        // fault must be reported.
        std::string from, to, at;
        // May be just the beginning of the logged message, as the log is searched for it as a
        // part.
        std::string message;
    };
    // Some places need thought. A missing field has no place of its own, so the fault points to
    // the opening brace of its level. The duplicate save key joins the level's scene and its root
    // object, "lvl.pirate02.LevelB", so the level's scene counts here and not the world's
    // "bonusdummy".
    const Case cases[] = {
        {"unknown field", R"("theme": "Western",)", R"("theme": "Western", "colour": 3,)", R"("colour")",
         R"(world 0 "Pie Creek": unknown field 'colour')"},
        {"bad theme", R"("theme": "Western")", R"("theme": "Wild West")", R"("Wild West")",
         R"(world 0 "Pie Creek", theme: bad enum name 'Wild West')"},
        {"bad trophy", R"("CompleteWestern1")", R"("CompleteWestern9")", R"("CompleteWestern9")",
         R"(world 0 "Pie Creek", completionTrophy: "CompleteWestern9" is not a trophy reference id)"},
        {"wrong kind", R"("starsForGold": 17)", R"("starsForGold": "17")", R"("17")",
         R"(world 0 "Pie Creek", level 1 "Level 2", starsForGold: wrong kind of value: expected an integer)"},
        {"missing field", R"({"levelName": "Level 1", "sceneLevelRootObjectName": "Level1", )",
         R"({"levelName": "Level 1", )", R"({"levelName")",
         R"(world 0 "Pie Creek", level 0 "Level 1": field 'sceneLevelRootObjectName' is missing)"},
        {"empty name", R"("worldName": "Pie Creek")", R"("worldName": "")", R"("")", "world 0, worldName: is empty"},
        {"negative cost", R"("unlockCost": 100)", R"("unlockCost": -100)", "-100",
         R"(world 0 "Pie Creek", unlockCost: -100 is negative)"},
        {"thresholds out of order", R"("starsForSilver": 13, "starsForGold": 17)",
         R"("starsForSilver": 18, "starsForGold": 17)", "17",
         R"(world 0 "Pie Creek", level 1 "Level 2", starsForGold: 17 is below starsForSilver (18))"},
        {"unlock level on a level opened by medals", R"("starsForGold": 15})", R"("starsForGold": 15, "unlockLevel": 3})",
         "3}", R"(world 0 "Pie Creek", level 0 "Level 1", unlockLevel: 3 is set, but a level of type Normal)"},
        {"bonus level opened by medals", R"("type": "UnlockedByPlayerLevel", "unlockLevel": 5, )", "",
         R"({"levelName": "Level 1", "sceneLevelRootObjectName": "LevelB")",
         R"(world 1 "Bonus", level 0 "Level 1", type: a level of a Bonus world opens with the player level)"},
        {"empty level scene", R"("sceneName": "pirate02", "unlocksVolisk": "BonusLevel2")",
         R"("sceneName": "", "unlocksVolisk": "BonusLevel2")", R"("")",
         R"(world 1 "Bonus", level 1 "Level 2", sceneName: is empty)"},
        {"two levels on one save key", R"("LevelB2")", R"("LevelB")", R"("LevelB")",
         R"(world 1 "Bonus", level 1 "Level 2", sceneLevelRootObjectName: "lvl.pirate02.LevelB" is also the save key )"
         R"(of world 1 "Bonus", level 0 "Level 1")"},
        {"two worlds on one scene", R"("bonusdummy")", R"("western00")", R"("western00")",
         R"(world 1 "Bonus", sceneName: "western00" is also the scene of world 0 "Pie Creek")"},
        {"one trophy for two worlds", R"("CompleteBonusLevels")", R"("CompleteWestern1")", R"("CompleteWestern1")",
         R"(world 1 "Bonus", completionTrophy: CompleteWestern1 is also the trophy of world 0 "Pie Creek")"},
        {"one disc from two levels", R"("BonusLevel2")", R"("BonusLevel1")", R"("BonusLevel1")",
         R"(world 1 "Bonus", level 1 "Level 2", unlocksVolisk: BonusLevel1 is also given by world 1 "Bonus", level 0)"},
        {"not strict JSON", "\n  ]\n}", "\n  ],\n}", "}", "malformed JSON: syntax error"},
    };
    for (const Case& c : cases) {
        // Starts from a fresh copy, so that one case's fault does not reach the next.
        std::string text = SOUND;
        const std::size_t changed = text.find(c.from);
        // Stops when an edit of the sound text has removed the piece a case wants to change;
        // otherwise the case would test nothing.
        ASSERT_NE(changed, std::string::npos) << c.what;
        text.replace(changed, c.from.size(), c.to);
        // Searches from the change and not from the start of the file. In the case of two levels
        // with "LevelB" the first one is sound, and the fault belongs to the second.
        std::size_t at = text.find(c.at, changed);
        // Needed where the change removes text and the fault is reported for the object around it:
        // without its type, the bonus level is named at its opening brace, one line earlier.
        if (at == std::string::npos) at = text.rfind(c.at, changed);
        ASSERT_NE(at, std::string::npos) << c.what;
        write(text);
        // Hides the fixture's log for this pass and starts empty, so an error from an earlier case
        // cannot satisfy this one.
        engine::LogCapture log;
        EXPECT_FALSE(load()) << c.what;
        // The place is worked out in the changed text, since the replacement may shift what
        // follows it.
        EXPECT_TRUE(log.contains(engine::LogLevel::Error, placeOf(text, at) + ": " + c.message))
            << c.what << "\n  expected " << placeOf(text, at) << ": " << c.message << "\n  got "
            << (log.lines().empty() ? std::string("nothing") : log.lines().front().text);
    }
}

// The game reads its worlds from the engine's data folder; without a sound catalogue it has no
// worlds, and every look-up is logged and answered by the stand-ins.
TEST_F(WorldCatalogueFileTest, GameWithoutASoundCatalogueHasNoWorldsAndStillAnswers) {
    // The fault is placed at the opening bracket of the empty list, which is the 12th character of
    // this one line.
    write("{\"worlds\": []}");
    engine::EngineDef def;
    def.dataFolder = data_;
    // The variable has the name of the namespace, yet engine::LogLevel below still compiles: a
    // name before :: is looked up among namespaces and types, not variables.
    engine::Engine engine(def);
    EXPECT_EQ(gc().getWorldCount(), 0);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "catalogue/worlds.json:1:12: worlds: there are no worlds"));
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "catalogue/worlds.json refused: the game has no worlds"));
    // Drops the loading errors, so that the message about world 0 must come from the look-ups that
    // follow.
    log.clear();
    EXPECT_EQ(gc().getCurrentWorldName(), "");
    EXPECT_EQ(gc().getCurrentLevelRootObjectName(), "");
    EXPECT_EQ(gc().getSceneNameForLevel(0, 0), "");
    EXPECT_EQ(gc().getLevelCount(0), 0);
    EXPECT_EQ(gc().getBestMedalForCurrentLevel(), game::Medal::None);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "There is no world 0 (the catalogue has 0)"));
    // There is no world to take a scene from, so starting the game must not request a load.
    gc().startGame();
    EXPECT_TRUE(sceneLoads.empty());
}

}  // namespace game_test
