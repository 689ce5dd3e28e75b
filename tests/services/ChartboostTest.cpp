/*
 * Pins down two things about Chartboost: its ad calls write to the log and raise nothing, and the
 * operating system version is parsed before support is decided. The results are read from return
 * values and from a LogCapture, which has to exist before the calls it should hear.
 */
#include "services/advertising/Chartboost.h"

#include "engine/LogCapture.h"

#include <gtest/gtest.h>

namespace {

using Zanvo::Monetization::ChartboostPlugin::Chartboost;

TEST(ChartboostTest, EveryCallIsALoggedNoOp) {
    engine::LogCapture log;
    Chartboost::StartSession("0123456789abcdef01234567", "0123456789abcdef0123456789abcdef01234567");
    EXPECT_TRUE(log.contains("Chartboost: StartSession"));
    EXPECT_FALSE(log.contains("0123456789abcdef"));
    EXPECT_FALSE(Chartboost::IsInitialized());
    EXPECT_FALSE(Chartboost::HasCachedInterstitial("Default"));
    EXPECT_FALSE(Chartboost::HasCachedRewardedVideo("Default"));
    // The event belongs to the class, not to this test, so the handler is cleared at the end: it
    // refers to this local counter.
    int raised = 0;
    Chartboost::onCompleteRewardedVideo.add([&](const std::string&) { ++raised; });
    Chartboost::SetShouldDisplayInterstitial(false);
    Chartboost::ShowIfAdAvailableElseCache("Default");
    EXPECT_EQ(raised, 0);
    EXPECT_TRUE(log.contains("Chartboost: Has not been initialized."));
    Chartboost::onCompleteRewardedVideo.clear();
}

TEST(ChartboostTest, TheOperatingSystemVersionParseIsGuarded) {
    engine::LogCapture log;
    EXPECT_EQ(Chartboost::MajorVersion("17.2.1"), 17);
    EXPECT_EQ(Chartboost::MajorVersion("8"), 8);
    // A text without a readable major number gives no version, and no version counts as
    // unsupported. 99999999999 is all digits but too large for a 32-bit int.
    for (const char* odd : {"", ".1", "iOS 17", "99999999999.0", "-3.0"}) {
        EXPECT_FALSE(Chartboost::MajorVersion(odd).has_value()) << odd;
        EXPECT_FALSE(Chartboost::IsSupportedOnIOSVersion(odd)) << odd;
    }
    EXPECT_TRUE(Chartboost::IsSupportedOnIOSVersion("8.0"));
    EXPECT_FALSE(Chartboost::IsSupportedOnIOSVersion("7.1.2"));
    EXPECT_TRUE(log.contains("Chartboost: iOS version not supported, was 7"));
}

}  // namespace
