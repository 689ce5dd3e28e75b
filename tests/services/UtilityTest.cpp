/*
 * Checks that the bundle version starts as the build's and can be overridden, and that Game Center
 * calls made without installing a bridge return quietly and leave it unavailable.
 */
#include "services/gamecenter/GameKitHandler.h"
#include "services/utility/BuildInfo.h"
#include "services/utility/Utility.h"

#include <gtest/gtest.h>

namespace {

using Zanvo::Plugins::GameKitHandler;
using Zanvo::Plugins::Utility;

TEST(UtilityTest, BundleVersionComesFromTheBuild) {
    EXPECT_FALSE(Zanvo::Plugins::BuildInfo::version().empty());
    EXPECT_EQ(Utility::GetBundleVersion(), Zanvo::Plugins::BuildInfo::version());
    Utility::SetBundleVersion("2.3.4");
    EXPECT_EQ(Utility::GetBundleVersion(), "2.3.4");
    // The override outlives this test, so the build's version is put back for others in the same
    // process.
    Utility::SetBundleVersion(Zanvo::Plugins::BuildInfo::version());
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
