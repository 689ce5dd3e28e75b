#pragma once

#include <string>

namespace Zanvo::Common::FlurryAnalytics {

// The game's composite analytics events.
class FlurryData {
public:
    static void LogEventWithSeveralParameters(const std::string& eventName, const std::string& argKeys,
                                              const std::string& argValues);
    static void LogShopEvent(bool enterShop, bool isPopup, const std::string& fromHere);
    // medal is the medal's name; "None" reports a crash. time is cut to whole seconds.
    static void LogPlayedEvent(const std::string& world, const std::string& level,
                               const std::string& volisk, const std::string& medal, bool quit,
                               int stars, float time);
};

}  // namespace Zanvo::Common::FlurryAnalytics
