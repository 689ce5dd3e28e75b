/*
 * Plays levels in which a part is null, removed or switched off, and checks that play goes on and
 * that the gap is logged where a message is expected. Some tests build single objects in the
 * engine; others open a course and null a field, or edit the scene as JSON and start the engine on
 * a copy of the data. Edits to the JSON and the choice of level have to come before the scene is
 * opened, while fields of live components can be changed only after it. Frames are then stepped by
 * hand until the disc reaches the state under test.
 */
#include "LevelFixture.h"

#include "level/objects/GoalReachedTargets.h"
#include "level/objects/ScaleDownTrigger.h"
#include "level/objects/TunnelEntry.h"

#include <nlohmann/json.hpp>

#include <set>

namespace level_test {

using State = level::VoliskBehaviour::State;
using nlohmann::json;

namespace {

// Searches depth first and returns a pointer into the given tree, so writing through it edits the
// scene. Callers dereference the result directly, so the name must exist, and the pointer must not
// be kept once the array around it grows.
json* findNamed(json& objects, const std::string& name) {
    for (json& o : objects) {
        if (o.value("name", "") == name) return &o;
        if (o.contains("children")) {
            if (json* found = findNamed(o["children"], name)) return found;
        }
    }
    return nullptr;
}

// Gathers the ids at every depth, components included, so that references inside the subtree can
// be recognised before anything is renamed.
void collectIds(const json& node, std::set<std::string>& ids) {
    if (node.is_object()) {
        if (node.contains("id")) ids.insert(node["id"].get<std::string>());
        for (const auto& [key, value] : node.items()) collectIds(value, ids);
    } else if (node.is_array()) {
        for (const json& item : node) collectIds(item, ids);
    }
}

// A copy of a subtree whose ids, and the references to them, carry a suffix.
json renamedCopy(json node, const std::set<std::string>& ids, const std::string& suffix) {
    if (node.is_string()) {
        // Any text equal to a collected id is changed, whichever key it stands under; that is how
        // references follow their ids. With "_2", level1 becomes level1_2, while a reference to an
        // object outside the subtree stays as it is and remains shared.
        if (ids.count(node.get<std::string>())) return node.get<std::string>() + suffix;
    } else if (node.is_object() || node.is_array()) {
        // Iterating over a JSON object yields its values, so keys are left unchanged.
        for (auto& item : node) item = renamedCopy(item, ids, suffix);
    }
    return node;
}

}  // namespace

class MendedFaultsTest : public LevelFixture {
protected:
    // Steps one frame at a time to stop on the very frame the goal is reached. It also returns
    // quietly at the frame limit, so callers must check isGoalReached themselves.
    void flyTheScript(int maxFrames = 760) {
        for (int i = 0; i < maxFrames && !disc()->isGoalReached(); ++i) frames(1);
    }
};

TEST_F(MendedFaultsTest, ASwitchedOffScaleDownTriggerLeavesEverythingAloneAtEachAttempt) {
    struct Case {
        const char* name;
        float speed;
        bool withTarget;
    };
    for (const Case& c : {Case{"speed 0", 0.0f, true}, Case{"no target", 2.0f, false}}) {
        SCOPED_TRACE(c.name);
        engine::SceneObject& target = engine().createObject("Target");
        target.transform().setLocalScale({3.0f, 2.0f, 1.0f});
        engine::SceneObject& holder = engine().createObject("Trigger");
        // Kept inactive while the fields are filled in, so that activation already sees the case's
        // speed and target.
        holder.setActive(false);
        auto* trigger = holder.addComponent<level::ScaleDownTrigger>();
        trigger->speed = c.speed;
        trigger->targetObject = c.withTarget ? &target.transform() : nullptr;
        trigger->deactivateTargetWhenDone = true;
        holder.setActive(true);
        ASSERT_TRUE(trigger->isSwitchedOff());
        // Unlike the starting scale of (3, 2, 1) and the active state, so anything init() restored
        // or switched on would show.
        target.transform().setLocalScale({0.5f, 0.5f, 0.5f});
        target.setActive(false);
        trigger->init();
        EXPECT_EQ(target.transform().localScale(), glm::vec3(0.5f));
        EXPECT_FALSE(target.activeSelf());
    }
}

TEST_F(MendedFaultsTest, GoalTargetsPassOverEmptySlotsAndMayGiveNone) {
    engine::SceneObject& a = engine().createObject("A");
    engine::SceneObject& b = engine().createObject("B");
    a.transform().setPosition({0.0f, 0.0f, 100.0f});
    b.transform().setPosition({0.0f, 0.0f, 200.0f});
    engine::SceneObject& holder = engine().createObject("GoalReachedTargets");
    holder.setActive(false);
    auto* targets = holder.addComponent<level::GoalReachedTargets>();
    // Null slots stand at both ends and in the middle, so stepping on and wrapping round both have
    // to pass over them.
    targets->targets = {nullptr, &a.transform(), nullptr, &b.transform(), nullptr};
    holder.setActive(true);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "A null target is found - please fill out targets-array or reduce its size"));
    // From z 190, B is 10 away and A is 90.
    EXPECT_EQ(targets->getNearestTarget({0.0f, 0.0f, 190.0f}), &b.transform());
    // B is the last filled slot: the search passes the null at the end, wraps to the null at the
    // start and lands on A.
    EXPECT_EQ(targets->getNextTarget(&b.transform()), &a.transform());
    EXPECT_EQ(targets->getNextTarget(&a.transform()), &b.transform());
    // Slots without a single target must end the search with null; the cleared list below covers
    // having no slots at all.
    targets->targets = {nullptr, nullptr};
    EXPECT_EQ(targets->getNearestTarget({0.0f, 0.0f, 0.0f}), nullptr);
    EXPECT_EQ(targets->getNextTarget(nullptr), nullptr);
    targets->targets.clear();
    EXPECT_EQ(targets->getNearestTarget({0.0f, 0.0f, 0.0f}), nullptr);
}

TEST_F(MendedFaultsTest, WithoutGoalTargetsTheDiscAndCameraSkipTheGoalFlight) {
    useScript(level::LevelLauncher::TEST_COURSE_INPUT);
    openCourse();
    // Replaced after the course has opened, so the scene starts up complete and the targets are
    // missing only when the goal is reached.
    engine().find("GoalReachedTargets")->getComponent<level::GoalReachedTargets>()->targets = {nullptr, nullptr, nullptr};
    flyTheScript();
    ASSERT_TRUE(disc()->isGoalReached());
    EXPECT_EQ(disc()->getGoalReachedFlyToTarget(), nullptr);
    engine::Transform& camera = engine::Camera::main()->transform();
    const glm::vec3 cameraAtGoal = camera.position();
    // Long enough for a goal flight to move the camera. The position is compared exactly, so even
    // a slight drift would fail, and the end screen must still appear.
    frames(120);
    EXPECT_TRUE(disc()->isGoalReached());
    EXPECT_EQ(camera.position(), cameraAtGoal);
    EXPECT_EQ(controller()->getLevelState(), level::LevelState::ShowingLevelEndScreen);
}

TEST_F(MendedFaultsTest, ATunnelWithoutItsAnimationOrItsWallsDoesNotStopPlay) {
    struct Case {
        const char* name;
        bool dropAnimation;
        State passed;  // what the disc does at the loop
    };
    for (const Case& c : {Case{"no animation", true, State::Crashed}, Case{"no walls", false, State::Flying}}) {
        SCOPED_TRACE(c.name);
        // A fresh engine for each case, so the field nulled in one case is intact again in the
        // next.
        startEngine(TARNWICK_DATA_DIR);
        openCourse();
        level::TunnelEntry* loop = engine().find("LoopTunnelEntry")->getComponent<level::TunnelEntry>();
        if (c.dropAnimation) {
            loop->targetAnimation = nullptr;
        } else {
            loop->tunnelColliderObject = nullptr;
        }
        throwDisc();
        bool rode = false;
        // Stops once the disc is past the loop, has crashed, or has used up 480 frames, so a stuck
        // disc cannot hang the test.
        for (int i = 0; i < 60 * 8 && discPosition().z < 760.0f && !disc()->isCrashed(); ++i) {
            frames(1);
            // Remembers a ride seen in any frame, because the disc may have left the tunnel by the
            // time the loop ends.
            rode = rode || disc()->isFlyingInTunnel();
        }
        EXPECT_EQ(rode, !c.dropAnimation);
        // Without the ride the disc meets the tunnel's walls; without walls the ride is as ever.
        EXPECT_EQ(disc()->getState(), c.passed);
        // The field is still null here, so starting a new attempt has to cope with the gap as
        // well.
        controller()->reloadLevel();
        frames(2);
        EXPECT_EQ(disc()->getState(), State::Ready);
    }
}

TEST_F(MendedFaultsTest, NoLevelRootForTheChosenLevelIsLoggedAndPlayGoesOn) {
    // Chosen in the menus: world 0, level 4, whose root the course does not have.
    game::GamePlatform::setSceneLoader([](const std::string&) {});
    // Indices count from zero, so 3 asks for the root named Level4.
    gc().setCurrentWorldAndLevel(0, 3);
    // Goes through the empty loader set above, so no scene is loaded here; the call just marks the
    // level as chosen, and openCourse opens the scene.
    game::GameController::loadSceneWithLoadScreen(level::LevelLauncher::TEST_COURSE_SCENE);
    openCourse();
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Unable to find level named 'Level4' in scene"));
    EXPECT_EQ(controller()->getCurrentLevelRootObject(), nullptr);
    EXPECT_EQ(disc()->getState(), State::Ready);
    throwDisc();
    frames(60);
    EXPECT_EQ(controller()->getLevelState(), level::LevelState::Playing);
    controller()->reloadLevel();
    frames(1);
    EXPECT_EQ(disc()->getState(), State::Ready);
}

TEST_F(MendedFaultsTest, OnlyAScenePlayedDirectlyPicksItsLevelFromWhatIsSwitchedOn) {
    // The course as the scene of world 0 with two level roots, both switched on in the file.
    json scene = json::parse(courseText());
    json& objects = scene["objects"];
    // Taken by value, because the push_back below may move the array's elements.
    json level1 = *findNamed(objects, "Level1");
    std::set<std::string> ids;
    collectIds(level1, ids);
    json level2 = renamedCopy(level1, ids, "_2");
    // The name is not an id, so the renaming left it alone; without this line both roots would be
    // called Level1.
    level2["name"] = "Level2";
    objects.push_back(level2);
    (*findNamed(objects, "LevelRootObjects"))["components"][0]["fields"]["levelRootObjects"] = {"level1", "level1_2"};
    const std::filesystem::path data = copyOfData("leisure00", scene.dump());
    game::GamePlatform::setSceneLoader([](const std::string&) {});

    struct Case {
        const char* name;
        bool throughLoadScreen;
        const char* playedRoot;
        // Zero-based, so Level2 is expected to store its medal under 1.
        int medalLevel;
    };
    for (const Case& c : {Case{"chosen in the menus", true, "Level2", 1}, Case{"opened directly", false, "Level1", 0}}) {
        SCOPED_TRACE(c.name);
        startEngine(data);
        // Wiped for each case: the gold that the first case stores for level 1 would otherwise
        // break the second case's check that this level has no medal.
        store().deleteAll();
        reopenStore();
        // Both cases store the same choice, level 1. Opened directly, the scene must ignore it and
        // play Level1.
        gc().setCurrentWorldAndLevel(0, 1);
        if (c.throughLoadScreen) game::GameController::loadSceneWithLoadScreen("leisure00");
        useScript(level::LevelLauncher::TEST_COURSE_INPUT);
        openCourse("leisure00");
        ASSERT_NE(controller()->getCurrentLevelRootObject(), nullptr);
        EXPECT_EQ(controller()->getCurrentLevelRootObject()->name(), c.playedRoot);
        flyTheScript();
        ASSERT_TRUE(disc()->isGoalReached());
        // Reopened before reading, so the medal has to come back from the store.
        reopenStore();
        EXPECT_EQ(gc().getBestMedalForLevel(0, c.medalLevel), game::Medal::Gold);
        // The other of the two levels: 1 - 1 is 0 for the first case, and 1 - 0 is 1 for the
        // second.
        EXPECT_EQ(gc().getBestMedalForLevel(0, 1 - c.medalLevel), game::Medal::None);
    }
}

TEST_F(MendedFaultsTest, ALevelSceneMissingAPartIsLoggedNeverACrash) {
    struct Case {
        const char* removed;
        const char* logged;
    };
    const Case cases[] = {
        {"Spawnpoint", "No 'Spawnpoint' object found in scene"},
        {"GoalReachedTargets", "No 'GoalReachedTargets' object found in scene"},
        {"GameSceneController", "No 'GameSceneController' object found in scene"},
        {"LevelRootObjects", "Unable to find level root objects."},
        {"LoopTunnelEntry", "No target animation set on tunnelEntry"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.removed);
        json scene = json::parse(courseText());
        json& objects = scene["objects"];
        // Here the object stays and loses just its animation field; in the other cases the whole
        // object goes.
        if (std::string(c.removed) == "LoopTunnelEntry") {
            (*findNamed(objects, "LoopTunnelEntry"))["components"][1]["fields"].erase("targetAnimation");
        } else {
            // Looks at top-level objects only. Erasing invalidates the iterator, so the loop has
            // to be left at once.
            for (auto it = objects.begin(); it != objects.end(); ++it) {
                if ((*it)["name"] == c.removed) {
                    objects.erase(it);
                    break;
                }
            }
        }
        startEngine(copyOfData("broken", scene.dump()));
        // Cleared after the engine has started, so a match below can only come from starting this
        // scene or its first frames.
        log.clear();
        ASSERT_TRUE(level::LevelLauncher::startScene(engine(), "broken"));
        frames(2);
        EXPECT_TRUE(log.contains(engine::LogLevel::Error, c.logged));
        // There may be no disc when a part is missing; the frames are then run without a throw.
        if (disc()) {
            controller()->setScreens(&screens);
            throwDisc();
        }
        // Nothing is checked afterwards: getting through these 600 frames is the result.
        frames(60 * 10);
    }
}

}  // namespace level_test
