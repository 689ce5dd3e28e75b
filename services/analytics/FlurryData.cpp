/*
 * Builds the game's composite events out of plain arguments and hands them to the FlurryAnalytics
 * facade. The disable switch is tested before anything is built; past it, the facade still drops
 * events until a session was started.
 */
#include "services/analytics/FlurryData.h"

#include "services/analytics/FlurryAnalytics.h"

namespace Zanvo::Common::FlurryAnalytics {

void FlurryData::LogEventWithSeveralParameters(const std::string& eventName,
                                               const std::string& argKeys,
                                               const std::string& argValues) {
    if (disable) return;
    FlurryAnalytics::LogEventWithSeveralParameters(eventName, argKeys, argValues);
}

// The two tests are independent: an accepted popup logs both events, a rejected one only "Reject",
// and a plain visit only "Visit Shop".
void FlurryData::LogShopEvent(bool enterShop, bool isPopup, const std::string& fromHere) {
    if (disable) return;
    if (enterShop) FlurryAnalytics::LogEventWithAParameter("Visit Shop", "From", fromHere);
    if (isPopup) {
        FlurryAnalytics::LogEventWithAParameter("Shop Popup Choice", "Choice",
                                                enterShop ? "Accept" : "Reject");
    }
}

void FlurryData::LogPlayedEvent(const std::string& world, const std::string& level,
                                const std::string& volisk, const std::string& medal, bool quit,
                                int stars, float time) {
    if (disable) return;
    // Quitting wins over any medal; only a run that was not quit can report "crash".
    const std::string result = quit ? "quit" : (medal == "None" ? "crash" : medal);
    // The order must match the key list below, and no argument may contain ';', or the values
    // after it shift. World "Ice", level "3", medal "None", no quit, 0 stars, volisk "V" and time
    // 41.9 give "Ice;Ice 3;crash;0;V;41".
    const std::string values = world + ";" + world + " " + level + ";" + result + ";" +
                               std::to_string(stars) + ";" + volisk + ";" +
                               std::to_string(static_cast<long long>(time));
    FlurryAnalytics::LogEventWithSeveralParameters("Played", "World;Level;Result;Stars;Volisk;Time",
                                                   values);
}

void FlurryData::LogQuitEvent(const std::string& world, const std::string& level, const std::string& volisk,
                              float time) {
    // The disable test happens in LogPlayedEvent; "None" has no effect because quit is true.
    LogPlayedEvent(world, level, volisk, "None", true, 0, time);
}

void FlurryData::LogReviewRequestEvent(const std::string& choice) {
    if (disable) return;
    FlurryAnalytics::LogEventWithAParameter("Review Request", "Choice", choice);
}

}  // namespace Zanvo::Common::FlurryAnalytics
