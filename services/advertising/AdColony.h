#pragma once

#include "services/advertising/EventList.h"
#include "services/advertising/IAdColonyPlatformBridge.h"

#include <memory>
#include <string>
#include <vector>

namespace Zanvo::Plugins::AdColony {

// Rewarded videos. Configure makes the bridge (the desktop one here) once; plays before that are
// refused. The four events forward the bridge's answers; they are raised on the main thread.
class AdColony {
public:
    static inline EventList<int> onV4VCReward;
    static inline EventList<> onAdStarted;
    static inline EventList<bool> onAdAttemptFinished;
    static inline EventList<> onAdNotServed;

    static void Configure(const std::string& appID, const std::vector<std::string>& zoneIDs);
    static void PlayVideoAdForZoneWithPopups(const std::string& zoneID, bool prePopupV4VC, bool postPopupV4VC);
    static bool IsVirtualCurrencyAwardAvailable(const std::string& zoneID);
    static bool IsSupportedOnPlatform();
    static bool IsConfigured();

    // Configures with this bridge instead of the platform's (tests).
    static void Configure(std::unique_ptr<IAdColonyPlatformBridge> bridge, const std::string& appID,
                          const std::vector<std::string>& zoneIDs);
    // Forgets the bridge and every handler, as at the start of a run (tests).
    static void Reset();
    static IAdColonyPlatformBridge* platformBridge();
};

}  // namespace Zanvo::Plugins::AdColony
