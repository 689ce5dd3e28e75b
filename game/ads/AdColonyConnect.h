#pragma once

#include "engine/Component.h"

namespace game {

// The game's side of rewarded videos, on the house keeper's persistent object: pays the reward,
// keeps the game quiet while a video plays, and tells the player when there is none to show.
class AdColonyConnect : public engine::Component {
public:
    static constexpr const char* ADCOLONY_NOVIDEOS_NATIVE_POPUP_TITLE = "No videos available";
    static constexpr const char* ADCOLONY_NOVIDEOS_NATIVE_POPUP_MESSAGE =
        "We are currently out of videos to show you. Please try again later.";
    static constexpr const char* ADCOLONY_NOVIDEOS_NATIVE_POPUP_OKBUTTONTEXT = "OK";
    // Sent to every root object after a reward: the menu camera and the level controller answer
    // it by refreshing the coin balance they show.
    static constexpr const char* UPDATE_STATS_BOX_MESSAGE = "updateStatsBox";

    void AdColonyOnVirtualCurrencyAwarded(int amount);
    void AdColonyOnTakeoverBegan();
    void AdColonyOnTakeoverEnded(bool adWasShown);
    void AdColonyOnVideoAdNotServed();

    bool isMuted() const { return muted; }

protected:
    void awake() override;
    void onDestroy() override;

private:
    float adColonyVolumeBeforeMute = 1.0f;
    // Set when a video starts; only then is there a volume to restore.
    bool muted = false;
    int rewardHandler = 0, startHandler = 0, finishHandler = 0, notServedHandler = 0;
};

}  // namespace game
