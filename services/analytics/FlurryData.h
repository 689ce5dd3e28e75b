#pragma once

#include <string>

namespace Zanvo::Common::FlurryAnalytics {

// The game's composite analytics events, and the review answer, which two screens log alike.
class FlurryData {
public:
    // Set where the platform's plug-ins are off (Utility::DISABLE_ALL_PLUGINS): every call here
    // then does nothing. The desktop bridges are real, so it is off here.
    static inline bool disable = false;

    static constexpr const char* REVIEW_NOT_NOW = "Not now";
    static constexpr const char* REVIEW_ACCEPT = "Accept";
    static constexpr const char* REVIEW_DONT_ASK_AGAIN = "Dont ask again";

    static void LogEventWithSeveralParameters(const std::string& eventName, const std::string& argKeys,
                                              const std::string& argValues);
    static void LogShopEvent(bool enterShop, bool isPopup, const std::string& fromHere);
    // medal is the medal's name; "None" reports a crash. time is cut to whole seconds.
    static void LogPlayedEvent(const std::string& world, const std::string& level,
                               const std::string& volisk, const std::string& medal, bool quit,
                               int stars, float time);
    // The player quit from the pause menu: "Played" with the result "quit" and no stars.
    static void LogQuitEvent(const std::string& world, const std::string& level, const std::string& volisk,
                             float time);
    // "Review Request" with the player's choice (one of the three texts above).
    static void LogReviewRequestEvent(const std::string& choice);
};

}  // namespace Zanvo::Common::FlurryAnalytics
