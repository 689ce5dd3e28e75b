/*
 * Accepts the ad calls without ever showing an ad: starting a session only logs, and every other
 * ad request reports that nothing is initialized. The version helpers at the end do real work,
 * reading the major number from an iOS version string.
 */
#include "services/advertising/Chartboost.h"

#include "engine/Log.h"

#include <cctype>

namespace Zanvo::Monetization::ChartboostPlugin {

namespace {

constexpr const char* TAG = "Chartboost: ";

void info(const std::string& text) { engine::Log::info(TAG + text); }

}  // namespace

void Chartboost::StartSession(const std::string&, const std::string&) { info("StartSession"); }

bool Chartboost::IsInitialized() {
    info("Has not been initialized.");
    return false;
}

// Called for its log line; the result is dropped.
void Chartboost::CacheInterstitial(const std::string&) { IsInitialized(); }
void Chartboost::ShowInterstitial(const std::string&) { IsInitialized(); }
bool Chartboost::HasCachedInterstitial(const std::string&) {
    IsInitialized();
    return false;
}
void Chartboost::SetShouldRequestInterstitial(bool) { IsInitialized(); }
void Chartboost::SetShouldDisplayInterstitial(bool) { IsInitialized(); }
void Chartboost::SetShouldRequestInterstitialsInFirstSession(bool) { IsInitialized(); }
void Chartboost::CacheRewardedVideo(const std::string&) { IsInitialized(); }
void Chartboost::ShowRewardedVideo(const std::string&) { IsInitialized(); }
bool Chartboost::HasCachedRewardedVideo(const std::string&) {
    IsInitialized();
    return false;
}

void Chartboost::ShowIfAdAvailableElseCache(const std::string& location) {
    // HasCachedRewardedVideo returns false here, so the call ends in CacheRewardedVideo.
    if (HasCachedRewardedVideo(location)) {
        ShowRewardedVideo(location);
    } else {
        CacheRewardedVideo(location);
    }
}

bool Chartboost::IsSupportedOnPlatform() { return true; }

std::optional<int> Chartboost::MajorVersion(const std::string& osVersion) {
    // "7.1.2" gives "7"; without a dot, find returns npos and the whole string is taken.
    const std::string digits = osVersion.substr(0, osVersion.find('.'));
    // Nine digits at most, since 999999999 still fits a 32-bit int.
    if (digits.empty() || digits.size() > 9) return std::nullopt;
    int value = 0;
    for (const char c : digits) {
        // The cast is needed because isdigit is undefined for negative char values.
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

bool Chartboost::IsSupportedOnIOSVersion(const std::string& osVersion) {
    const std::optional<int> major = MajorVersion(osVersion);
    // An unreadable version counts as unsupported; "7.1" is refused and "8.0" passes.
    if (!major || *major <= 7) {
        info("iOS version not supported, was " + (major ? std::to_string(*major) : "\"" + osVersion + "\""));
        return false;
    }
    return true;
}

}  // namespace Zanvo::Monetization::ChartboostPlugin
