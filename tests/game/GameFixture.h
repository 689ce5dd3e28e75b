/*
 * Sets up a complete but isolated run of the game, so that a test can drive the controller and
 * then look at what it stored, logged or sent. SetUp() puts recorders and fixed values in place of
 * the platform before a controller exists, and the first gc() call then creates one on top of
 * them. The recorders append to lists owned by the fixture, which tests read directly. Lists, date
 * and bundle version live on across restart(), while the controller and the settings store are
 * replaced.
 */
#pragma once

#include "game/GameController.h"
#include "game/GamePlatform.h"
#include "game/progress/CalendarClock.h"

#include "engine/Engine.h"
#include "engine/LogCapture.h"
#include "engine/SettingsStore.h"
#include "services/analytics/FlurryAnalytics.h"
#include "services/gamecenter/GameKitHandler.h"
#include "services/utility/Utility.h"

#include "support/GameGlobalsReset.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace game_test {

namespace fa = Zanvo::Common::FlurryAnalytics;

// One analytics call as the test sees it. Parameters stay empty for events sent without any.
struct RecordedEvent {
    std::string name;
    fa::EventParameters parameters;
};

// Keeps what reaches the analytics service.
class RecordingAnalytics : public fa::IFlurryAnalyticsBridge {
public:
    // The list is borrowed from the fixture and must outlive this bridge, which the analytics
    // service owns.
    explicit RecordingAnalytics(std::vector<RecordedEvent>& events) : events_(events) {}
    void StartSession(const std::string&) override {}
    void EndSession() override {}
    void LogEvent(const std::string& eventName) override { events_.push_back({eventName, {}}); }
    void LogEventWithParams(const std::string& eventName, const fa::EventParameters& parameters) override {
        events_.push_back({eventName, parameters});
    }
    void LogTimedEvent(const std::string&) override {}
    void LogTimedEventWithParams(const std::string&, const fa::EventParameters&) override {}
    void EndTimedEvent(const std::string&) override {}
    void LogPageView() override {}
    void LogError(const std::string&, const std::string&, const std::string&) override {}
    // Setting the user id is no event for the service. It is recorded under a name of its own so
    // that eventsNamed() can find it.
    void SetUserId(const std::string& userId) override { events_.push_back({"SetUserId", {{"userId", userId}}}); }
    void SetAge(int) override {}
    void SetGender(fa::Gender) override {}
    void SetContinueSessionMillis(std::int64_t) override {}
    void SetCaptureUncaughtExceptions(bool) override {}
    void SetDebugLogsEnabled(bool) override {}

private:
    std::vector<RecordedEvent>& events_;
};

// A Game Center that is signed in and keeps the reports.
class RecordingGameCenter : public Zanvo::Plugins::IGameKitBridge {
public:
    explicit RecordingGameCenter(std::vector<std::string>& reports) : reports_(reports) {}
    bool isGameCenterAvailable() override { return true; }
    void logIn(const std::string&, const std::string&, const std::string&) override {}
    void setAchievementProgress(const std::string& id, double percent) override {
        // The fraction is cut off, not rounded: 99.9 percent is recorded as "id=99".
        reports_.push_back(id + "=" + std::to_string(static_cast<int>(percent)));
    }
    void unlockMultipleAchievements(const std::string& ids) override { reports_.push_back("all:" + ids); }
    void resendUnreportedAchievementsIfLoggedIn() override { reports_.push_back("resend"); }
    void debugResetAchievements() override {}

private:
    std::vector<std::string>& reports_;
};

// A run of the game on a real settings file in a fresh temporary folder, on a fixed UTC date,
// with analytics, Game Center and scene loads recorded, beside an engine on the shipped data
// folder (the game reads its world catalogue from there). restart() ends the run and starts the
// next one on the same file, as quitting and starting the program would.
class GameFixture : public test_support::GameGlobalsReset {
protected:
    void SetUp() override {
        settingsFile_ = folder_.file("settings.db");
        // Date, version and bridges are set before the first gc() call, because the controller may
        // read or use them while it is being created.
        setDate(2026, 6, 15);
        Zanvo::Plugins::Utility::SetBundleVersion("1.0.0");
        fa::FlurryAnalytics::setPlatformBridge(std::make_unique<RecordingAnalytics>(events));
        fa::FlurryAnalytics::StartSession("TESTKEY");
        game::GamePlatform::setSceneLoader([this](const std::string& scene) { sceneLoads.push_back(scene); });
        // The store has to be current before a controller is created, since it loads its progress
        // from there.
        engine::SettingsStore::setCurrent(engine::SettingsStore::open(settingsFile_));
        engine::EngineDef def;
        def.dataFolder = TARNWICK_DATA_DIR;
        dataEngine_ = std::make_unique<engine::Engine>(def);
    }

    void TearDown() override {
        // The controller goes first, while the store and the data engine it uses still exist. The
        // shared globals are reset last.
        game::GameController::destroyInstance();
        dataEngine_.reset();
        reset();
    }

    game::GameController& gc() { return game::GameController::getInstance(); }
    engine::SettingsStore& store() { return engine::SettingsStore::current(); }

    void restart() {
        game::GameController::destroyInstance();
        // The old store is let go before the file is opened again. In a single call the new store
        // would be opened while the old one still held the same file.
        engine::SettingsStore::setCurrent(nullptr);
        engine::SettingsStore::setCurrent(engine::SettingsStore::open(settingsFile_));
    }

    void setDate(int year, unsigned month, unsigned day) {
        // A day past the end of its month is carried over and not refused: 30 February 2026
        // becomes 2 March.
        const std::chrono::sys_days date{std::chrono::year{year} / std::chrono::month{month} /
                                         std::chrono::day{day}};
        // The date is captured by value, as the clock calls the source long after this function
        // has returned.
        game::CalendarClock::setSource([date] { return date; });
    }

    // Not part of SetUp(), so a test that wants Game Center reports has to call this before it
    // triggers them.
    void useGameCenter() {
        Zanvo::Plugins::GameKitHandler::setBridge(std::make_unique<RecordingGameCenter>(gameCenterReports));
    }

    // The events of one name, in order.
    std::vector<RecordedEvent> eventsNamed(const std::string& name) const {
        // The result is a copy covering the whole test, including runs before a restart. It can be
        // empty, so check its size before using an index.
        std::vector<RecordedEvent> found;
        for (const RecordedEvent& e : events) {
            if (e.name == name) found.push_back(e);
        }
        return found;
    }

    const std::string& settingsFile() const { return settingsFile_; }
    const std::filesystem::path& folder() const { return folder_.path(); }

    std::vector<RecordedEvent> events;
    std::vector<std::string> gameCenterReports;
    std::vector<std::string> sceneLoads;
    // Captures from the construction of the fixture on, so messages from SetUp() count too. Clear
    // it before looking for a message that may have been logged earlier.
    engine::LogCapture log;

private:
    test_support::TempFolder folder_{"tarnwick-game"};
    std::string settingsFile_;
    std::unique_ptr<engine::Engine> dataEngine_;
};

}  // namespace game_test
