/*
 * Simulates rewarded videos. A play raises onAdStarted, hands the countdown to AdColonyReceiver
 * and returns through videoEnded, which reports the outcome and pays any reward. Configure must
 * come first, and showingAd_ keeps a second video from starting over a running one.
 */
#include "services/advertising/AdColonyDesktop.h"

#include "services/advertising/AdColony.h"
#include "services/advertising/AdColonyReceiver.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SettingsStore.h"

namespace Zanvo::Plugins::AdColony {

namespace {

constexpr const char* TAG = "AdColonySimulated: ";

// Shared by all instances, so the switch outlives a replaced bridge.
bool& available() {
    static bool a = true;
    return a;
}

void info(const std::string& text) { engine::Log::info(TAG + text); }

}  // namespace

void AdColonyDesktop::setVideosAvailable(bool a) { available() = a; }

bool AdColonyDesktop::videosAvailable() {
    // Either switch can turn videos off; a missing setting reads as "" and leaves them on.
    return available() && engine::SettingsStore::current().getString(ADS_SETTING_KEY, "") != "none";
}

void AdColonyDesktop::Configure(const std::string&, const std::vector<std::string>&) {
    // The identifiers are credentials of the real service; the desktop needs none.
    info("Configure");
    adsReady_ = true;
    info("Ads ready");
}

bool AdColonyDesktop::IsVirtualCurrencyRewardAvailable(const std::string&) {
    return adsReady_ && !showingAd_ && videosAvailable();
}

void AdColonyDesktop::PlayVideoAdForZoneWithPopups(const std::string&, bool, bool) {
    engine::Engine* engine = engine::Engine::currentOrNull();
    if (!adsReady_ || showingAd_ || !engine) {
        info(showingAd_ ? "Already showing an ad" : "Ads not ready");
        onAdAttemptFinished.raise(false);
        return;
    }
    // Set before the event, so a handler that asks for another video is refused.
    showingAd_ = true;
    onAdStarted.raise();
    AdColonyReceiver::findOrCreate(*engine).play(VIDEO_SECONDS, [](bool watched) {
        // Looked up again: the bridge may have been replaced while the video ran.
        if (auto* bridge = dynamic_cast<AdColonyDesktop*>(AdColony::platformBridge())) bridge->videoEnded(watched);
    });
}

void AdColonyDesktop::videoEnded(bool watchedToTheEnd) {
    // A repeated end is ignored, so one video can't pay twice.
    if (!showingAd_) return;
    showingAd_ = false;
    info(watchedToTheEnd ? "Video watched to the end" : "Closed ad");
    // True means the video was shown, even if closed early; the reward is a separate event after
    // it.
    onAdAttemptFinished.raise(true);
    if (watchedToTheEnd) onV4VCReward.raise(REWARD_AMOUNT);
}

}  // namespace Zanvo::Plugins::AdColony
