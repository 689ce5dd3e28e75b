/*
 * Static front for one platform bridge. Configure installs the bridge and links its events to the
 * class's own lists, so game code can subscribe before a bridge exists. Plays and availability
 * queries first pass requireBridge, which logs an error and refuses when nothing is configured.
 */
#include "services/advertising/AdColony.h"

#include "services/advertising/AdColonyDesktop.h"

#include "engine/Log.h"

#include <utility>

namespace Zanvo::Plugins::AdColony {

namespace {

constexpr const char* TAG = "AdColony: ";

// Created on first use and returned by reference, so callers can fill or reset the one shared
// pointer.
std::unique_ptr<IAdColonyPlatformBridge>& bridge() {
    static std::unique_ptr<IAdColonyPlatformBridge> b;
    return b;
}

bool requireBridge() {
    if (bridge()) return true;
    engine::Log::error(std::string(TAG) + "AdColony must be configured before this call.");
    return false;
}

}  // namespace

void AdColony::Configure(const std::string& appID, const std::vector<std::string>& zoneIDs) {
    Configure(std::make_unique<AdColonyDesktop>(), appID, zoneIDs);
}

void AdColony::Configure(std::unique_ptr<IAdColonyPlatformBridge> b, const std::string& appID,
                         const std::vector<std::string>& zoneIDs) {
    if (bridge()) {
        engine::Log::error(std::string(TAG) + "AdColony has already been configured. Ignoring new parameters.");
        return;
    }
    if (!b) {
        engine::Log::error(std::string(TAG) + "There's no platform bridge for the current platform.");
        return;
    }
    bridge() = std::move(b);
    // The forwarders are attached before the bridge's own Configure, so an event raised during
    // that call still gets through.
    bridge()->onV4VCReward.add([](int amount) { onV4VCReward.raise(amount); });
    bridge()->onAdStarted.add([] { onAdStarted.raise(); });
    bridge()->onAdAttemptFinished.add([](bool shown) { onAdAttemptFinished.raise(shown); });
    bridge()->Configure(appID, zoneIDs);
}

void AdColony::PlayVideoAdForZoneWithPopups(const std::string& zoneID, bool prePopupV4VC, bool postPopupV4VC) {
    if (!requireBridge()) return;
    // No reward available is answered with onAdNotServed alone; an unconfigured call raises no
    // event at all.
    if (bridge()->IsVirtualCurrencyRewardAvailable(zoneID)) {
        bridge()->PlayVideoAdForZoneWithPopups(zoneID, prePopupV4VC, postPopupV4VC);
    } else {
        onAdNotServed.raise();
    }
}

bool AdColony::IsVirtualCurrencyAwardAvailable(const std::string& zoneID) {
    if (!requireBridge()) return false;
    return bridge()->IsVirtualCurrencyRewardAvailable(zoneID);
}

bool AdColony::IsSupportedOnPlatform() { return true; }
bool AdColony::IsConfigured() { return bridge() != nullptr; }
IAdColonyPlatformBridge* AdColony::platformBridge() { return bridge().get(); }

void AdColony::Reset() {
    // With the pointer empty, IsConfigured is false again and Configure accepts a new bridge.
    bridge().reset();
    onV4VCReward.clear();
    onAdStarted.clear();
    onAdAttemptFinished.clear();
    onAdNotServed.clear();
}

}  // namespace Zanvo::Plugins::AdColony
