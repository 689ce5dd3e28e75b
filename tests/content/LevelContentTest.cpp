/*
 * Checks the level data against the game's own catalogue of worlds and levels. catalogueLevels
 * asks the game controller for every level, and each test starts from that list: one inspects the
 * scene JSON for what a level needs, one follows the resource names in the scenes to their files,
 * and one starts each level for a short run. The first two read through a DataFolder that joins
 * the data directory with the generated one; the last hands both directories to LevelRun.
 */
#include "LevelRun.h"

#include "game/GameController.h"

#include "engine/DataFolder.h"
#include "engine/Engine.h"
#include "engine/LogCapture.h"
#include "engine/LogLevel.h"
#include "engine/SettingsStore.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <set>
#include <string>

namespace {

using nlohmann::json;

engine::DataFolder dataFolder() {
    engine::DataFolder folder(TARNWICK_DATA_DIR);
    folder.addOverlay(TARNWICK_GENERATED_DATA_DIR);
    return folder;
}

// An unreadable file records a failure and gives a null value; text that does not parse gives a
// discarded value and records nothing. Neither is an object, so is_object catches both.
json readJson(const engine::DataFolder& folder, const std::string& path) {
    std::string text, reason;
    if (!folder.read(path, text, reason)) {
        ADD_FAILURE() << path << ": " << reason;
        return {};
    }
    return json::parse(text, nullptr, false);
}

// Holds copies, so the list stays usable after the controller and engine it came from are gone.
struct CatalogueLevel {
    int world, level;
    std::string scene, root;
    int gold;
};

std::vector<CatalogueLevel> catalogueLevels() {
    // The game reads its world catalogue from the running engine's data folder.
    engine::EngineDef def;
    def.dataFolder = TARNWICK_DATA_DIR;
    engine::Engine engine(def);
    // The in-memory store keeps this query away from settings on disk. An instance left by an
    // earlier test is then destroyed, so that getInstance builds a new one while this engine is
    // running.
    engine::SettingsStore::setCurrent(engine::SettingsStore::openInMemory());
    game::GameController::destroyInstance();
    game::GameController& gc = game::GameController::getInstance();
    std::vector<CatalogueLevel> out;
    for (int w = 0; w < gc.getWorldCount(); ++w) {
        for (int l = 0; l < gc.getLevelCount(w); ++l) {
            out.push_back({w, l, gc.getSceneNameForLevel(w, l), gc.getLevelData(w, l).sceneLevelRootObjectName,
                           gc.getLevelData(w, l).starsForGold});
        }
    }
    // The controller is removed while the engine it was built on still exists, and the next user
    // gets a fresh one.
    game::GameController::destroyInstance();
    engine::SettingsStore::setCurrent(nullptr);
    return out;
}

// Visits the object before its children, depth first; an object without children is a leaf.
void walk(const json& object, const std::function<void(const json&)>& visit) {
    visit(object);
    if (object.contains("children")) {
        for (const json& c : object["children"]) walk(c, visit);
    }
}

bool hasComponent(const json& object, const std::string& type) {
    if (!object.contains("components")) return false;
    for (const json& c : object["components"]) {
        if (c.value("type", "") == type) return true;
    }
    return false;
}

// The pointer refers into object, so it is valid only while that JSON lives unchanged. The first
// component of the type wins.
const json* component(const json& object, const std::string& type) {
    if (!object.contains("components")) return nullptr;
    for (const json& c : object["components"]) {
        if (c.value("type", "") == type) return &c;
    }
    return nullptr;
}

}  // namespace

// Every level of the catalogue has its scene and root with what a level needs to be played,
// enough stars for gold, and every resource the scene names exists.
TEST(LevelContentTest, EveryCatalogueLevelHasItsRootWithSpawnGoalBoundsAndEnoughStars) {
    const engine::DataFolder folder = dataFolder();
    const std::vector<CatalogueLevel> levels = catalogueLevels();
    ASSERT_EQ(levels.size(), 140u);
    std::set<std::pair<std::string, std::string>> pairs;
    std::map<std::string, json> scenes;
    for (const CatalogueLevel& c : levels) {
        SCOPED_TRACE("world " + std::to_string(c.world) + " level " + std::to_string(c.level) + " (" + c.scene + "/" + c.root + ")");
        EXPECT_TRUE(pairs.insert({c.scene, c.root}).second) << "two levels share this scene and root";
        // Many levels share a scene, so each file is parsed once. std::map keeps references to its
        // values stable as further scenes are added.
        if (!scenes.count(c.scene)) scenes[c.scene] = readJson(folder, "scenes/" + c.scene + ".json");
        const json& scene = scenes[c.scene];
        ASSERT_TRUE(scene.is_object() && scene.contains("objects")) << "scene missing or not valid JSON";

        std::set<std::string> topNames;
        const json* root = nullptr;
        std::vector<std::string> listed;
        // Only top-level objects are looked at here. A name match alone is not enough for the
        // root: its id must also appear in the levelRootObjects list.
        for (const json& o : scene["objects"]) {
            topNames.insert(o.value("name", ""));
            if (o.value("name", "") == c.root) root = &o;
            if (const json* lro = component(o, "LevelRootObjects")) listed = lro->at("fields").at("levelRootObjects").get<std::vector<std::string>>();
        }
        for (const char* needed : {"GameSceneController", "LevelRootObjects", "GlobalGameplayObjects", "HouseKeeperInit", "Main Camera"}) {
            EXPECT_TRUE(topNames.count(needed)) << "no '" << needed << "'";
        }
        ASSERT_NE(root, nullptr) << "no root object";
        EXPECT_NE(std::find(listed.begin(), listed.end(), root->value("id", "")), listed.end()) << "root not listed in LevelRootObjects";

        int stars = 0, bounds = 0, goals = 0, fronts = 0, targets = 0;
        bool spawn = false;
        walk(*root, [&](const json& o) {
            if (hasComponent(o, "starScript")) ++stars;
            if (hasComponent(o, "WorldBound")) ++bounds;
            // A goal is made of two GoalBehaviours: the front collider itself, flagged by
            // isFrontCollider, and the one that carries a frontCollider field. One with neither is
            // not counted, and exactly one of each is required below.
            if (const json* g = component(o, "GoalBehaviour")) {
                if (g->at("fields").value("isFrontCollider", false)) ++fronts;
                else if (g->at("fields").contains("frontCollider")) ++goals;
            }
            if (const json* t = component(o, "GoalReachedTargets")) targets = static_cast<int>(t->at("fields").at("targets").size());
            if (o.value("name", "") == "Spawnpoint") spawn = true;
        });
        EXPECT_TRUE(spawn) << "no Spawnpoint";
        EXPECT_EQ(goals, 1) << "goal";
        EXPECT_EQ(fronts, 1) << "goal front";
        EXPECT_GE(targets, 3) << "goal targets";
        EXPECT_GE(bounds, 5) << "world bounds";
        EXPECT_GE(stars, c.gold) << "fewer stars than gold needs";
    }
}

TEST(LevelContentTest, EveryMeshMaterialTextureAndSoundTheLevelScenesNameResolves) {
    const engine::DataFolder folder = dataFolder();
    std::set<std::string> scenes;
    for (const CatalogueLevel& c : catalogueLevels()) scenes.insert(c.scene);
    ASSERT_EQ(scenes.size(), 15u);
    std::set<std::string> checked;
    // The set of checked paths spans all scenes, so a path is tested once and a failure names just
    // the first scene that uses it. A material is opened as well, because its texture is named
    // inside it rather than in the scene.
    const auto resolves = [&](const std::string& path, const std::string& where) {
        if (!checked.insert(path).second) return;
        std::string reason;
        EXPECT_TRUE(folder.resolve(path, reason).has_value()) << where << " names " << path << ": " << reason;
        if (path.rfind("Materials/", 0) == 0 && path.size() > 5) {
            const json m = readJson(folder, path);
            if (m.contains("mainTexture")) {
                std::string r2;
                EXPECT_TRUE(folder.resolve(m["mainTexture"].get<std::string>() + ".png", r2).has_value()) << path << ": " << r2;
            }
        }
    };
    for (const std::string& name : scenes) {
        const json scene = readJson(folder, "scenes/" + name + ".json");
        std::function<void(const json&)> visit = [&](const json& v) {
            if (v.is_object()) {
                for (auto it = v.begin(); it != v.end(); ++it) {
                    const std::string& key = it.key();
                    if (it->is_string()) {
                        // The key decides what is added to the value: a mesh of a/b is looked up
                        // as a/b.obj. Keys ending in Sound count only when the value has a slash,
                        // and Template values get a folder prefix as well.
                        const std::string value = it->get<std::string>();
                        if (key == "mesh") resolves(value + ".obj", name);
                        else if (key == "material" || key == "coinMaterial" || key == "speedzoneMaterial") resolves(value + ".json", name);
                        else if (key == "coinMesh") resolves(value + ".obj", name);
                        else if (key == "clip" || key == "musicClip" || (key.size() > 5 && key.substr(key.size() - 5) == "Sound" &&
                                                                       value.find('/') != std::string::npos))
                            resolves(value + ".wav", name);
                        else if (key.size() > 8 && key.substr(key.size() - 8) == "Template") resolves("templates/" + value + ".json", name);
                    } else {
                        visit(*it);
                    }
                }
            } else if (v.is_array()) {
                // Strings held directly in an array have no key and are passed over.
                for (const json& e : v) visit(e);
            }
        };
        visit(scene);
    }
}

// Each of the 140 levels starts the way the menus start it and runs its first second without
// an error: the scene loads through the load screen, its root is found and switched on, the
// disc waits at the spawn point.
TEST(LevelContentTest, EveryLevelStartsThroughTheCatalogueWithoutErrors) {
    for (const CatalogueLevel& c : catalogueLevels()) {
        SCOPED_TRACE("world " + std::to_string(c.world) + " level " + std::to_string(c.level) + " (" + c.scene + "/" + c.root + ")");
        // Set up before the run so that errors logged while the level starts are captured too.
        engine::LogCapture log;
        pilot::LevelRun run(TARNWICK_DATA_DIR, TARNWICK_GENERATED_DATA_DIR, c.world, c.level);
        // With an empty pilot the disc is not thrown, which is the end expected below.
        run.usePilot({});
        std::string error;
        ASSERT_TRUE(run.start(error)) << error;
        const pilot::RunOutcome o = run.play(60);
        EXPECT_EQ(o.end, pilot::RunOutcome::End::NotThrown);
        EXPECT_EQ(run.engine().sceneName(), c.scene);
        ASSERT_NE(run.disc(), nullptr);
        EXPECT_EQ(log.count(engine::LogLevel::Error), 0);
        for (const auto& line : log.lines()) {
            // Shows the text of each offending line, since the count above gives just a number; >=
            // also takes in levels ranked above Error.
            if (line.level >= engine::LogLevel::Error) ADD_FAILURE() << line.text;
        }
    }
}
