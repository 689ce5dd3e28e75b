/*
 * Runs the game controller through days, versions and restarts to check what it offers the player
 * and how often: daily coins, new-item markers, the welcome message, review requests, popups and
 * friend rewards. A test sets the date or bundle version, calls restart() where a new run matters,
 * and asks gc() again. What should outlast a run is also looked up in the store under its key, so
 * the key names and value formats are part of what is fixed here.
 */
#include "GameFixture.h"

#include <climits>
#include <string>

namespace game_test {

using Zanvo::Plugins::Utility;

class EngagementTest : public GameFixture {};

TEST_F(EngagementTest, DailyRewardOncePerDayAndNotOnTheFirstRun) {
    setDate(2026, 12, 31);
    // The first run pays nothing and stores no day, so the reward is still open on the same date
    // after a restart.
    EXPECT_EQ(gc().awardDailyRewardCoins(), 0);
    EXPECT_FALSE(store().hasKey("dailyrewardgiven"));
    restart();
    EXPECT_EQ(gc().awardDailyRewardCoins(), 25);
    // The day is stored as its number in the year, and 31 December 2026 is day 365.
    EXPECT_EQ(store().getInt("dailyrewardgiven", -1), 365);
    EXPECT_EQ(gc().awardDailyRewardCoins(), 0);
    restart();
    EXPECT_EQ(gc().awardDailyRewardCoins(), 0);
    setDate(2027, 1, 1);  // a new year begins with day 1
    // The reward depends on the day being different, not larger: 1 follows 365 and still pays.
    EXPECT_EQ(gc().awardDailyRewardCoins(), 25);
    setDate(2027, 1, 2);
    EXPECT_EQ(gc().awardDailyRewardCoins(), 25);
    // Three paid days at 25 coins each make 75.
    EXPECT_EQ(gc().getPlayerAccountBalance(), 75);
    EXPECT_EQ(store().getInt("player.accountbalance", 0), 75);
}

TEST_F(EngagementTest, DaysSinceAVersionFirstRanCountAcrossTheTurnOfTheYear) {
    struct Case {
        int firstYear;
        unsigned firstMonth, firstDay;
        int laterYear;
        unsigned laterMonth, laterDay;
        int days;
    };
    // Just the day number is kept, so the length of the old year decides the result. Day 360 to 3
    // January is 5 + 3 = 8 days after a year of 365 days, but 6 + 3 = 9 after a leap year.
    const Case cases[] = {
        {2026, 6, 15, 2026, 6, 15, 0},
        {2026, 6, 15, 2026, 6, 22, 7},
        {2025, 12, 26, 2026, 1, 3, 8},  // day 360 of a 365-day year
        {2024, 12, 25, 2025, 1, 3, 9},  // day 360 of a leap year
        {2024, 12, 31, 2025, 1, 1, 1},
    };
    for (const Case& c : cases) {
        // Each case needs an empty store, or the first day kept by the case before would still
        // count for the same version.
        store().deleteAll();
        setDate(c.firstYear, c.firstMonth, c.firstDay);
        restart();
        // This call also creates the controller, which records the first day. restart() creates
        // none, so without the call the later date would be taken as the first.
        EXPECT_EQ(gc().getDaysSinceCurrentVersionWasFirstRun(), 0);
        setDate(c.laterYear, c.laterMonth, c.laterDay);
        restart();
        EXPECT_EQ(gc().getDaysSinceCurrentVersionWasFirstRun(), c.days)
            << c.firstYear << "-" << c.firstMonth << "-" << c.firstDay;
        // The markers stay for seven days inclusive: shown at 7, gone at 8.
        EXPECT_EQ(gc().shouldShowNewItemOverlaysInShop(), c.days <= 7);
    }
    // A different version starts its own count, and its number replaces the stored one.
    Utility::SetBundleVersion("1.1.0");
    restart();
    EXPECT_EQ(gc().getDaysSinceCurrentVersionWasFirstRun(), 0);
    EXPECT_EQ(store().getString("firstrun.version", ""), "1.1.0");
}

TEST_F(EngagementTest, AStoredFirstDayThatIsNoDayOfTheYearCountsAsToday) {
    // Valid days run from 1 to 366. The values lie just outside that range and at the extremes of
    // int.
    for (const int stored : {INT_MIN, -1, 0, 367, INT_MAX}) {
        // The stored version has to match the running one, otherwise the stored day would be
        // replaced as that of an older version.
        store().setString("firstrun.version", "1.0.0");
        store().setInt("firstrun.dayofyear", stored);
        log.clear();
        restart();
        EXPECT_EQ(gc().getDaysSinceCurrentVersionWasFirstRun(), 0) << stored;
        EXPECT_TRUE(log.contains(engine::LogLevel::Warning,
                                 "Stored value " + std::to_string(stored) +
                                     " under \"firstrun.dayofyear\" is out of range; using today"))
            << stored;
    }
}

TEST_F(EngagementTest, WelcomeMessageOncePerVersion) {
    EXPECT_TRUE(gc().shouldShowWelcomeMessage());
    gc().didShowWelcomeMessage();
    EXPECT_FALSE(gc().shouldShowWelcomeMessage());
    EXPECT_EQ(store().getString("lastwelcomemsgversion", ""), "1.0.0");
    // The message stays dismissed in a new run and comes back when the version changes.
    restart();
    EXPECT_FALSE(gc().shouldShowWelcomeMessage());
    Utility::SetBundleVersion("1.0.1");
    restart();
    EXPECT_TRUE(gc().shouldShowWelcomeMessage());
    Utility::SetBundleVersion("");
    store().deleteAll();
    restart();
    EXPECT_FALSE(gc().shouldShowWelcomeMessage());  // the empty default equals an empty version
}

TEST_F(EngagementTest, ReviewRequestRefusalsAreCumulative) {
    EXPECT_TRUE(gc().shouldShowReviewRequest());
    // The three refusals last longer each time. The one for today ends on 16 June, the one for
    // this version ends with 2.0.0, and the last one has no end. No restart is needed, as the date
    // and version are read at each question.
    gc().disableReviewRequestForToday();
    EXPECT_FALSE(gc().shouldShowReviewRequest());
    // In 2026 the months up to May have 151 days, so 15 June is day 166.
    EXPECT_TRUE(log.contains("shouldShowReviewRequest() Disabled for today. Day of year: 166"));
    setDate(2026, 6, 16);
    EXPECT_TRUE(gc().shouldShowReviewRequest());
    gc().disableReviewRequestForCurrentVersion();
    EXPECT_FALSE(gc().shouldShowReviewRequest());
    EXPECT_TRUE(log.contains("shouldShowReviewRequest() Disabled for this version: 1.0.0"));
    Utility::SetBundleVersion("2.0.0");
    EXPECT_TRUE(gc().shouldShowReviewRequest());
    gc().disableReviewRequestForAllEternity();
    EXPECT_FALSE(gc().shouldShowReviewRequest());
    EXPECT_TRUE(log.contains("shouldShowReviewRequest() Disabled forever"));
}

TEST_F(EngagementTest, PopupsShopMarkersAndTutorial) {
    EXPECT_FALSE(gc().hasShownPopupWithId("world3"));
    gc().didShowPopupWithId("world3");
    restart();
    EXPECT_TRUE(gc().hasShownPopupWithId("world3"));
    EXPECT_FALSE(gc().hasShownPopupWithId("world4"));
    EXPECT_EQ(store().getInt("popupshown.world3", 0), 1);

    EXPECT_TRUE(gc().mayShowNewItemsInShopPopup());
    gc().didShowNewItemsInShopPopup();
    EXPECT_FALSE(gc().mayShowNewItemsInShopPopup());
    // Unlike the popups with an id, this one is remembered for the current run alone, so a restart
    // allows it again.
    restart();
    EXPECT_TRUE(gc().mayShowNewItemsInShopPopup());

    gc().setCurrentWorldAndLevel(0, 0);
    EXPECT_TRUE(gc().shouldShowTutorial());
    gc().setCurrentWorldAndLevel(0, 1);
    EXPECT_FALSE(gc().shouldShowTutorial());
    EXPECT_FALSE(gc().shouldShowChartBoost());
}

TEST_F(EngagementTest, FriendCodesAndAdControl) {
    EXPECT_EQ(gc().getFriendCodeStatus(), game::VarStatus::NotSet);
    EXPECT_EQ(gc().getAppAdControl(), game::GameController::AD_CONTROL_DEFAULT);
    gc().onVoliskServerConnectFriendReferenceCountUpdate(2);
    gc().onVoliskServerConnectFriendReferenceCountUpdate(5);
    // Each friend is worth 250 coins and just the increase is paid: 2 friends give 500, and going
    // from 2 to 5 adds 750.
    EXPECT_EQ(gc().getPlayerAccountBalance(), 1250);
    // A count lower than the stored one takes no coins back and leaves the stored 5 in place, so
    // the same friends cannot be paid twice when the count rises again.
    gc().onVoliskServerConnectFriendReferenceCountUpdate(4);
    EXPECT_EQ(gc().getPlayerAccountBalance(), 1250);
    EXPECT_EQ(gc().getCoinsAddedByFriendReferences(), 1250);
    EXPECT_EQ(store().getInt("friendcode.refcount", 0), 5);

    gc().onVoliskServerConnectRegisterSuccess("ABC123");
    gc().onVoliskServerConnectFriendCodeEntered();
    gc().onVoliskServerConnectAdControlUpdate(1);
    EXPECT_TRUE(gc().enableHideAdsButton());
    EXPECT_EQ(eventsNamed("Enter Friend Code").size(), 1u);
    EXPECT_EQ(eventsNamed("SetUserId")[0].parameters, (fa::EventParameters{{"userId", "ABC123"}}));
    restart();
    EXPECT_EQ(gc().getFriendCode().value_or(""), "ABC123");
    EXPECT_EQ(gc().getFriendCodeStatus(), game::VarStatus::OK);
    EXPECT_TRUE(gc().isFriendCodeUsed());
    EXPECT_EQ(gc().getAppAdControl(), 1);
    // The balance before these server replies was 1250, so they brought 250 more, and the restart
    // has kept them.
    EXPECT_EQ(gc().getPlayerAccountBalance(), 1500);
}

}  // namespace game_test
