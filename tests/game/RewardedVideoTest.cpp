/*
 * Plays simulated AdColony videos through the static plugin interface and checks what the game
 * makes of the outcome: coins, sound volume, stats-box messages and log lines. The AdColonyConnect
 * component on HouseKeeper is the game's end of the exchange, while the plugin's own receiver
 * object carries the running video and its overlay. The tests step a video forward by running
 * frames of a fixed length. A play is accepted only after Configure, which SetUp calls for every
 * test.
 */
#include "SceneFixture.h"

#include "game/ads/AdColonyConnect.h"

#include "engine/audio/AudioListener.h"
#include "engine/input/Input.h"
#include "services/advertising/AdColony.h"
#include "services/advertising/AdColonyDesktop.h"
#include "services/advertising/AdColonyReceiver.h"
#include "services/deviceutility/DeviceUtilityReceiver.h"

#include "support/DirectInput.h"

namespace {

using Zanvo::Plugins::AdColony::AdColony;
using Zanvo::Plugins::AdColony::AdColonyDesktop;
using Zanvo::Plugins::AdColony::AdColonyReceiver;

// Counts the stats-box refreshes a reward asks for.
class StatsBoxListener : public engine::Component {
public:
    int refreshes = 0;

protected:
    void awake() override { onMessage(game::AdColonyConnect::UPDATE_STATS_BOX_MESSAGE, [this](const std::string&) { ++refreshes; }); }
};

class RewardedVideoTest : public game_test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        engine().setInputBackend(&direct);
        engine::SceneObject& keeper = engine().createObject("HouseKeeper");
        connect = keeper.addComponent<game::AdColonyConnect>();
        listener = engine().createObject("MenuCamera").addComponent<StatsBoxListener>();
        AdColony::Configure("", {""});
        // The controller sets the volume from the sound option when it loads: first that, then ours.
        (void)gc();
        engine::AudioListener::setVolume(0.7f);
        frames(1);
    }

    // Looks the object up afresh on each call, because it need not exist: after a play that found
    // no video the result is null. Start a video before using what this returns.
    AdColonyReceiver* receiver() {
        engine::SceneObject* object = engine().find(AdColonyDesktop::RECEIVER_NAME);
        return object ? object->getComponent<AdColonyReceiver>() : nullptr;
    }

    // Finger down and finger up go into separate frames, so the overlay gets to see a press and
    // then a release. One click therefore costs two frames of default length.
    void click(glm::vec2 at) {
        input.apply(engine::InputChange::fingerDown(0, at));
        frames(1);
        input.apply(engine::InputChange::fingerUp(0, at));
        frames(1);
    }

    engine::Input input;
    // Holds a reference to input, so input has to be declared first. The engine is given a pointer
    // to this object, and the base TearDown destroys the engine before these members go.
    test_support::DirectInput direct{input};
    game::AdColonyConnect* connect = nullptr;
    StatsBoxListener* listener = nullptr;
};

TEST_F(RewardedVideoTest, WatchedToTheEndPaysOnceAndRestoresTheVolume) {
    const int before = gc().getPlayerAccountBalance();
    AdColony::PlayVideoAdForZoneWithPopups("", true, true);
    ASSERT_NE(receiver(), nullptr);
    EXPECT_TRUE(receiver()->isPlaying());
    EXPECT_EQ(receiver()->overlay().caption(), "AdColony Video");
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.0f);
    // A second play while one runs is no second video and no second reward.
    AdColony::PlayVideoAdForZoneWithPopups("", true, true);

    // Four frames of 0.25 s make one second, so this stops about a second before the end, with the
    // video still on and nothing paid. The eight frames further down add two seconds and carry it
    // past the end.
    frames(static_cast<int>(AdColonyDesktop::VIDEO_SECONDS / 0.25f) - 4, 0.25);
    EXPECT_TRUE(receiver()->isPlaying());
    EXPECT_EQ(gc().getPlayerAccountBalance(), before);
    frames(8, 0.25);
    EXPECT_FALSE(receiver()->isPlaying());
    EXPECT_EQ(gc().getPlayerAccountBalance(), before + AdColonyDesktop::REWARD_AMOUNT);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.7f);
    EXPECT_EQ(listener->refreshes, 1);
    EXPECT_TRUE(log.contains("Muting audio from 0.7"));
    EXPECT_TRUE(log.contains("Unmuting audio to 0.7"));

    // Five more seconds pass to show that the reward is not paid again.
    frames(20, 0.25);
    EXPECT_EQ(gc().getPlayerAccountBalance(), before + AdColonyDesktop::REWARD_AMOUNT);
}

TEST_F(RewardedVideoTest, ClosedEarlyPaysNothingAndRestoresTheVolume) {
    const int before = gc().getPlayerAccountBalance();
    AdColony::PlayVideoAdForZoneWithPopups("", true, true);
    frames(4, 0.25);
    ASSERT_TRUE(receiver()->isPlaying());
    click(receiver()->overlay().buttonRect(0).center());
    EXPECT_FALSE(receiver()->isPlaying());
    // Runs for longer than the whole video would have lasted, so a reward that was merely delayed
    // by the early close would show up here.
    frames(static_cast<int>(AdColonyDesktop::VIDEO_SECONDS / 0.25f) + 4, 0.25);
    EXPECT_EQ(gc().getPlayerAccountBalance(), before);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.7f);
    EXPECT_EQ(listener->refreshes, 0);
    EXPECT_TRUE(log.contains("AdColonySimulated: Closed ad"));
}

TEST_F(RewardedVideoTest, AFailedAttemptLeavesTheVolumeAloneAndNoVideoIsSaidSo) {
    // Finished without a start: there is nothing to unmute to.
    AdColony::onAdAttemptFinished.raise(false);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.7f);
    EXPECT_FALSE(log.contains("Unmuting audio"));
    // Awards of zero or less are handed straight to the handler and must not ask for a stats-box
    // refresh.
    connect->AdColonyOnVirtualCurrencyAwarded(0);
    connect->AdColonyOnVirtualCurrencyAwarded(-5);
    EXPECT_EQ(listener->refreshes, 0);

    // The switch is static and outlives a single play, so it has to be set back to true before the
    // settings check below can mean anything.
    AdColonyDesktop::setVideosAvailable(false);
    EXPECT_FALSE(AdColony::IsVirtualCurrencyAwardAvailable(""));
    AdColony::PlayVideoAdForZoneWithPopups("", true, true);
    frames(1);
    EXPECT_EQ(receiver(), nullptr);
    EXPECT_TRUE(log.contains("HouseKeeper: AdColonyOnVideoAdNotServer"));
    engine::SceneObject* popupHolder =
        engine().find(Zanvo::Common::Plugins::DeviceUtility::DeviceUtilityReceiver::CALLBACK_RECEIVER_NAME);
    ASSERT_NE(popupHolder, nullptr);
    const auto* popup = popupHolder->getComponent<Zanvo::Common::Plugins::DeviceUtility::DeviceUtilityReceiver>();
    ASSERT_TRUE(popup->isShowingPopup());
    EXPECT_EQ(popup->overlay().line(0), "No videos available");
    EXPECT_EQ(popup->overlay().buttonText(0), "OK");
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.7f);

    // The setting says the same as the command line.
    AdColonyDesktop::setVideosAvailable(true);
    EXPECT_TRUE(AdColony::IsVirtualCurrencyAwardAvailable(""));
    store().setString(AdColonyDesktop::ADS_SETTING_KEY, "none");
    EXPECT_FALSE(AdColony::IsVirtualCurrencyAwardAvailable(""));
}

TEST_F(RewardedVideoTest, PlaysBeforeConfigureAreRefused) {
    // Undoes the Configure call from SetUp, so that the play below meets an unconfigured plugin.
    AdColony::Reset();
    AdColony::PlayVideoAdForZoneWithPopups("", true, true);
    EXPECT_FALSE(AdColony::IsVirtualCurrencyAwardAvailable(""));
    EXPECT_TRUE(log.contains("AdColony: AdColony must be configured before this call."));
    AdColony::Configure("", {});
    AdColony::Configure("", {});
    EXPECT_TRUE(log.contains("AdColony has already been configured. Ignoring new parameters."));
}

}  // namespace
