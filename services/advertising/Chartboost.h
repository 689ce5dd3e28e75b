#pragma once

#include "services/advertising/EventList.h"

#include <optional>
#include <string>

namespace Zanvo::Monetization::ChartboostPlugin {

// Interstitials and rewarded videos of Chartboost. The game starts no Chartboost session and
// the desktop has no Chartboost bridge, so every call here is a logged no-op: it logs "Has not
// been initialized." and answers false where it answers anything. The events are never raised.
class Chartboost {
public:
    template <class... Args> using Event = Zanvo::Plugins::EventList<Args...>;

    static inline Event<std::string> onCacheInterstitial, onFailToLoadInterstitial, onDismissInterstitial,
        onCloseInterstitial, onClickInterstitial, onDisplayInterstitial, onCacheRewardedVideo,
        onFailToLoadRewardedVideo, onDismissRewardedVideo, onCloseRewardedVideo, onClickRewardedVideo,
        onCompleteRewardedVideo, onDisplayRewardedVideo, onWillDisplayVideo;
    static inline Event<bool> onInitFinished;

    // Logs "StartSession"; there is no bridge to start one with here.
    static void StartSession(const std::string& appId, const std::string& appSignature);
    static void CacheInterstitial(const std::string& location);
    static void ShowInterstitial(const std::string& location);
    static bool HasCachedInterstitial(const std::string& location);
    static void SetShouldRequestInterstitial(bool value);
    static void SetShouldDisplayInterstitial(bool value);
    static void SetShouldRequestInterstitialsInFirstSession(bool value);
    static void CacheRewardedVideo(const std::string& location);
    static void ShowRewardedVideo(const std::string& location);
    static bool HasCachedRewardedVideo(const std::string& location);
    static void ShowIfAdAvailableElseCache(const std::string& location);
    static bool IsInitialized();
    static bool IsSupportedOnPlatform();

    // The iPhone check: versions 7 and below are not supported. Text without a leading number
    // (an empty or odd answer from the device) counts as unsupported instead of failing.
    static bool IsSupportedOnIOSVersion(const std::string& osVersion);
    // The digits before the first "."; none when there are none or they do not fit.
    static std::optional<int> MajorVersion(const std::string& osVersion);
};

}  // namespace Zanvo::Monetization::ChartboostPlugin
