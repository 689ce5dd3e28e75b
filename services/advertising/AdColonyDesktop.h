#pragma once

#include "services/advertising/IAdColonyPlatformBridge.h"

namespace Zanvo::Plugins::AdColony {

// The desktop's AdColony: a rewarded "video" drawn by the game, a full-screen countdown the
// player watches to the end (the reward is paid) or closes early (nothing is paid). With no
// videos to give (setVideosAvailable(false), the program's --ads none, or the setting
// "desktop.ads" set to "none") every play is answered with "no video available".
class AdColonyDesktop : public IAdColonyPlatformBridge {
public:
    static constexpr const char* RECEIVER_NAME = "AdColonyBridgeReceiver";
    static constexpr const char* ADS_SETTING_KEY = "desktop.ads";
    static constexpr float VIDEO_SECONDS = 15.0f;
    static constexpr int REWARD_AMOUNT = 3;

    static void setVideosAvailable(bool available);
    static bool videosAvailable();

    void Configure(const std::string& appID, const std::vector<std::string>& zoneIDs) override;
    void PlayVideoAdForZoneWithPopups(const std::string& zoneID, bool prePopupV4VC, bool postPopupV4VC) override;
    bool IsVirtualCurrencyRewardAvailable(const std::string& zoneID) override;

    bool isShowingAd() const { return showingAd_; }
    // From the overlay when the video ends: watched to the end, or closed before.
    void videoEnded(bool watchedToTheEnd);

private:
    bool adsReady_ = false;
    bool showingAd_ = false;
};

}  // namespace Zanvo::Plugins::AdColony
