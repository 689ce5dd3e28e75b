#include "services/gamecenter/GameKitHandler.h"
#include "services/utility/Utility.h"

#include <gtest/gtest.h>

namespace {

using Zanvo::Plugins::GameKitHandler;
using Zanvo::Plugins::Utility;

TEST(UtilityTest, BundleVersionComesFromTheBuild) {
    EXPECT_EQ(Utility::GetBundleVersion(), "0.1.0");
    Utility::SetBundleVersion("2.3.4");
    EXPECT_EQ(Utility::GetBundleVersion(), "2.3.4");
    Utility::SetBundleVersion(Utility::DEFAULT_BUNDLE_VERSION);
}

TEST(UtilityTest, GameCenterIsNotAvailableOnDesktop) {
    EXPECT_FALSE(GameKitHandler::isGameCenterAvailable());
    GameKitHandler::logIn("HouseKeeper", "gameCenterLoginOk", "gameCenterLoginFail");
    GameKitHandler::setAchievementProgress("SnowMan", 100);
    GameKitHandler::unlockMultipleAchievements("Crashes,SnowMan");
    GameKitHandler::resendUnreportedAchievementsIfLoggedIn();
    EXPECT_FALSE(GameKitHandler::isGameCenterAvailable());
}

}  // namespace
