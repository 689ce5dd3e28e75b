#pragma once

#include "services/advertising/EventList.h"

#include <string>
#include <vector>

namespace Zanvo::Plugins::AdColony {

// What a platform's AdColony bridge offers; its events carry the native answers.
class IAdColonyPlatformBridge {
public:
    virtual ~IAdColonyPlatformBridge() = default;

    EventList<int> onV4VCReward;
    EventList<bool> onAdAttemptFinished;
    EventList<> onAdStarted;

    virtual void Configure(const std::string& appID, const std::vector<std::string>& zoneIDs) = 0;
    virtual void PlayVideoAdForZoneWithPopups(const std::string& zoneID, bool prePopupV4VC, bool postPopupV4VC) = 0;
    virtual bool IsVirtualCurrencyRewardAvailable(const std::string& zoneID) = 0;
};

}  // namespace Zanvo::Plugins::AdColony
