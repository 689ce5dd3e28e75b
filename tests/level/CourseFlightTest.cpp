#include "LevelFixture.h"
#include "engine/input/Input.h"

#include "level/objects/StarScript.h"
#include "level/objects/TunnelEntry.h"

#include "game/trophy/TrophyData.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace level_test {

using State = level::VoliskBehaviour::State;

namespace {

// Mixes the disc's position into a running hash, bit for bit.
void mix(std::uint64_t& hash, const glm::vec3& p) {
    for (float f : {p.x, p.y, p.z}) {
        std::uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        hash = (hash ^ bits) * 1099511628211ull;
    }
}

}  // namespace

class CourseFlightTest : public LevelFixture {
protected:
    // The checked-in flight: a flick, a tap right and a tap left after the curve.
    // Each resize hands the input the new screen size before its frame, as a window does.
    std::uint64_t flyScriptedFlight(int maxFrames = 760, const std::vector<std::pair<int, glm::ivec2>>& resizes = {}) {
        useScript(level::LevelLauncher::TEST_COURSE_INPUT);
        EXPECT_TRUE(level::LevelLauncher::startScene(engine(), level::LevelLauncher::TEST_COURSE_SCENE));
        std::uint64_t hash = 14695981039346656037ull;
        for (int i = 0; i < maxFrames; ++i) {
            for (const auto& [frame, size] : resizes) {
                if (frame == i) engine::Input::current()->apply(engine::InputChange::screen(size));
            }
            frames(1);
            if (level::VoliskBehaviour* d = disc()) mix(hash, d->transform().position());
        }
        return hash;
    }
};

TEST_F(CourseFlightTest, TheScriptedFlightReachesTheGoalAndStoresItsResults) {
    // Heights while fast, from a second after the throw until the goal.
    float lowest = 1e9f, highest = -1e9f;
    useScript(level::LevelLauncher::TEST_COURSE_INPUT);
    ASSERT_TRUE(level::LevelLauncher::startScene(engine(), level::LevelLauncher::TEST_COURSE_SCENE));
    for (int i = 0; i < 760 && !(disc() && disc()->isGoalReached()); ++i) {
        frames(1);
        level::VoliskBehaviour* d = disc();
        if (i > 70 && d->isFlying() && d->isDistanceToGroundValid() && d->getDiscSpeed() > 60.0f) {
            lowest = std::min(lowest, d->getDistanceToGround());
            highest = std::max(highest, d->getDistanceToGround());
        }
    }
    ASSERT_TRUE(disc()->isGoalReached());
    EXPECT_GE(lowest, 17.5f);
    EXPECT_LE(highest, 26.0f);

    level::GameSceneController& c = *controller();
    EXPECT_EQ(c.getLevelState(), level::LevelState::ShowingLevelEndScreen);
    // Six stars and the coin, each once.
    EXPECT_EQ(c.getStarsPickedUp(), 7);
    EXPECT_EQ(c.getCoinsPickedUp(), 1);
    for (level::StarScript* star : engine().findObjectsOfType<level::StarScript>()) EXPECT_TRUE(star->isHit()) << star->sceneObject().name();
    // The trophy trigger on the way was reached during play.
    EXPECT_TRUE(gc().isTrophyUnlocked(*c.getTrophyData(), static_cast<int>(game::TrophyReferenceId::FerrisWheel)));
    // An unlock is logged when it happens, not each time a rule asks for a trophy already won.
    std::vector<std::string> unlockLines;
    for (const engine::LogCapture::Line& line : log.lines()) {
        if (line.text.find("unlockTrophy()") != std::string::npos) unlockLines.push_back(line.text);
    }
    EXPECT_EQ(std::count_if(unlockLines.begin(), unlockLines.end(),
                            [](const std::string& text) { return text.find("FerrisWheel") != std::string::npos; }),
              1);
    EXPECT_EQ(std::set<std::string>(unlockLines.begin(), unlockLines.end()).size(), unlockLines.size());
    const float playTime = c.getPlayTime();
    EXPECT_NEAR(playTime, (707 - 8) / 60.0f, 0.05f);

    // The next run of the program reads what this one stored. The course is no level of the
    // catalogue, so the first level's medal is left alone, and it says so once.
    const auto lines = log.lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const engine::LogCapture::Line& line) { return line.text.find("is not in the catalogue") != std::string::npos; }),
              1);
    reopenStore();
    EXPECT_EQ(gc().getBestMedalForLevel(0, 0), game::Medal::None);
    EXPECT_EQ(store().getInt("lvl.leisure00.Level1.medal", -1), -1);
    EXPECT_EQ(gc().getPlayerXP(), 7);
    EXPECT_EQ(gc().getPlayerAccountBalance(), 1 + 7 / 3);
    EXPECT_NEAR(gc().getTotalPlayTime(), playTime, 1e-3f);
}

TEST_F(CourseFlightTest, TheSameScriptFliesTheSameFlight) {
    const std::uint64_t first = flyScriptedFlight();
    startEngine(TARNWICK_DATA_DIR);
    reopenStore();
    EXPECT_EQ(flyScriptedFlight(), first);
}

TEST_F(CourseFlightTest, AResizeInTheAirChangesNothingInPlay) {
    // Larger, then back before the script's taps, which are given in the first size's pixels.
    const std::uint64_t first = flyScriptedFlight();
    startEngine(TARNWICK_DATA_DIR);
    reopenStore();
    EXPECT_EQ(flyScriptedFlight(760, {{100, {1600, 900}}, {300, {700, 500}}, {500, {1136, 640}}}), first);
}

TEST_F(CourseFlightTest, BothTunnelsCarryTheDiscThroughAndBoostItsExit) {
    openCourse();
    throwDisc();
    std::vector<level::TunnelType> exited;
    State previous = disc()->getState();
    engine::SceneObject* walls = nullptr;
    for (int i = 0; i < 60 * 12 && exited.size() < 2; ++i) {
        frames(1);
        level::VoliskBehaviour& d = *disc();
        if (previous == State::Flying && d.isFlyingInTunnel()) {
            // The tunnel's walls stand aside while the disc rides.
            for (level::TunnelEntry* entry : engine().findObjectsOfType<level::TunnelEntry>()) {
                if (!entry->tunnelColliderObject->activeSelf()) walls = entry->tunnelColliderObject;
            }
            ASSERT_NE(walls, nullptr);
        }
        if (previous == State::FlyingInTunnel && d.isFlying()) {
            ASSERT_FALSE(d.getBoosts().empty());
            const level::BoostOverTime& exit = d.getBoosts().back();
            const glm::vec3 v = d.getBody()->velocity();
            EXPECT_FLOAT_EQ(exit.timeLeft, 0.5f);
            EXPECT_NEAR(exit.forceZ, v.z * 40.0f, std::abs(v.z) * 40.0f * 0.05f + 1.0f);
            EXPECT_TRUE(walls->activeSelf());
            exited.push_back(exited.empty() ? level::TunnelType::Loop : level::TunnelType::PowerCurve);
        }
        ASSERT_NE(d.getState(), State::Crashed) << "at z " << discPosition().z;
        previous = d.getState();
    }
    ASSERT_EQ(exited.size(), 2u);
    game::TrophyData& trophies = *controller()->getTrophyData();
    EXPECT_EQ(gc().getTrophyProgress(trophies, static_cast<int>(game::TrophyReferenceId::Loops)), 1);
    EXPECT_EQ(gc().getTrophyProgress(trophies, static_cast<int>(game::TrophyReferenceId::PowerCurves)), 1);
}

}  // namespace level_test
