#pragma once

#include "game/GameController.h"
#include "game/GamePlatform.h"
#include "game/progress/CalendarClock.h"
#include "menu/gui/Globals.h"

#include "engine/SettingsStore.h"
#include "engine/audio/AudioListener.h"
#include "engine/render/Screen.h"
#include "common/plugins/Depository.h"
#include "services/advertising/AdColony.h"
#include "services/advertising/AdColonyDesktop.h"
#include "services/analytics/FlurryAnalytics.h"
#include "services/deviceutility/DeviceUtility.h"
#include "services/gamecenter/GameKitHandler.h"
#include "services/utility/BuildInfo.h"
#include "services/utility/Utility.h"

#include <gtest/gtest.h>

namespace test_support {

// The base of every fixture that runs game code: the process-wide state the game keeps (the one
// GameController, the settings store, scene loading, the calendar, the service bridges, the
// screen, the master volume) starts and ends each test as a fresh program has it, so no test
// sees what another left behind.
class GameGlobalsReset : public ::testing::Test {
protected:
    GameGlobalsReset() { reset(); }
    ~GameGlobalsReset() override { reset(); }

    static void reset() {
        game::GameController::destroyInstance();
        engine::SettingsStore::setCurrent(nullptr);
        game::GamePlatform::setSceneLoader({});
        game::CalendarClock::setSource({});
        Zanvo::Common::FlurryAnalytics::FlurryAnalytics::setPlatformBridge(nullptr);
        Zanvo::Plugins::GameKitHandler::setBridge(nullptr);
        Zanvo::Plugins::AdColony::AdColony::Reset();
        Zanvo::Plugins::AdColony::AdColonyDesktop::setVideosAvailable(true);
        Zanvo::Common::Plugins::DeviceUtility::DeviceUtility::setPlatformBridge(nullptr);
        Zanvo::Common::Plugins::DeviceUtility::Depository::RemoveAll();
        Zanvo::Plugins::Utility::SetBundleVersion(Zanvo::Plugins::BuildInfo::version());
        engine::Screen::setSize(engine::Screen::DEFAULT_WIDTH, engine::Screen::DEFAULT_HEIGHT);
        engine::AudioListener::setVolume(1.0f);
        gui::Globals::screenType = gui::ScreenType::_Uninitialized;
    }
};

}  // namespace test_support
