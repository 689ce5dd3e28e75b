/*
 * Connects the ad service's events to the player's balance and the game's sound. Handlers are
 * registered when the component awakes and removed when it is destroyed. In between, a started
 * video saves the volume and mutes, and its end restores it, with one flag keeping the two paired.
 */
#include "game/ads/AdColonyConnect.h"

#include "game/GameController.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/audio/AudioListener.h"
#include "services/advertising/AdColony.h"
#include "services/utility/Utility.h"

#include <sstream>

namespace game {

namespace {

using Zanvo::Plugins::AdColony::AdColony;

// Stream output keeps the log short: 0.5 prints as 0.5, where std::to_string gives 0.500000.
std::string volumeText(float volume) {
    std::ostringstream text;
    text << volume;
    return text.str();
}

}  // namespace

// The handlers capture this, so the returned ids must be kept for onDestroy; a handler left behind
// would call a destroyed component.
void AdColonyConnect::awake() {
    rewardHandler = AdColony::onV4VCReward.add([this](int amount) { AdColonyOnVirtualCurrencyAwarded(amount); });
    startHandler = AdColony::onAdStarted.add([this] { AdColonyOnTakeoverBegan(); });
    finishHandler = AdColony::onAdAttemptFinished.add([this](bool shown) { AdColonyOnTakeoverEnded(shown); });
    notServedHandler = AdColony::onAdNotServed.add([this] { AdColonyOnVideoAdNotServed(); });
}

void AdColonyConnect::onDestroy() {
    AdColony::onV4VCReward.remove(rewardHandler);
    AdColony::onAdStarted.remove(startHandler);
    AdColony::onAdAttemptFinished.remove(finishHandler);
    AdColony::onAdNotServed.remove(notServedHandler);
    // The finish handler is gone by now, so a video still playing could no longer restore the
    // sound.
    if (muted) AdColonyOnTakeoverEnded(false);
}

void AdColonyConnect::AdColonyOnVirtualCurrencyAwarded(int amount) {
    // An amount of zero or less changes nothing and sends no refresh.
    if (amount <= 0) return;
    GameController::getInstance().addToPlayerAccountBalance(amount);
    // Sent after the balance has changed, so that receivers read the new amount.
    for (engine::SceneObject* root : engine().rootObjects()) root->broadcastMessage(UPDATE_STATS_BOX_MESSAGE);
}

void AdColonyConnect::AdColonyOnTakeoverBegan() {
    if (muted) return;  // a second start: the volume remembered is the player's, not 0
    adColonyVolumeBeforeMute = engine::AudioListener::volume();
    engine::Log::info("Muting audio from " + volumeText(adColonyVolumeBeforeMute));
    muted = true;
    engine::AudioListener::setVolume(0.0f);
}

void AdColonyConnect::AdColonyOnTakeoverEnded(bool) {
    // An attempt that never started muted nothing: the sound stays as the player has it.
    if (!muted) return;
    engine::Log::info("Unmuting audio to " + volumeText(adColonyVolumeBeforeMute));
    muted = false;
    engine::AudioListener::setVolume(adColonyVolumeBeforeMute);
}

void AdColonyConnect::AdColonyOnVideoAdNotServed() {
    engine::Log::info("HouseKeeper: AdColonyOnVideoAdNotServer");
    Zanvo::Plugins::Utility::showNativePopup(ADCOLONY_NOVIDEOS_NATIVE_POPUP_TITLE, ADCOLONY_NOVIDEOS_NATIVE_POPUP_MESSAGE,
                                             ADCOLONY_NOVIDEOS_NATIVE_POPUP_OKBUTTONTEXT);
}

}  // namespace game
