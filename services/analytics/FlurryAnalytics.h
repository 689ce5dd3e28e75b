#pragma once

#include "services/analytics/EventParameters.h"
#include "services/analytics/Gender.h"
#include "services/analytics/IFlurryAnalyticsBridge.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Zanvo::Common::FlurryAnalytics {

// The game's door to the analytics service. Logging calls are dropped until StartSession has
// run; the setters reach the bridge at any time. Analytics never report failure to the game.
class FlurryAnalytics {
public:
    static constexpr char PARAMETER_SPLITTERS = ';';

    static void StartSession(const std::string& apiKey);
    static void EndSession();
    static void LogEvent(const std::string& eventName);
    static void LogEventWithParams(const std::string& eventName, const EventParameters& parameters);
    static void LogEventWithAParameter(const std::string& eventName, const std::string& key,
                                       const std::string& val);
    // Keys and values as ';'-separated lists, paired by position.
    static void LogEventWithSeveralParameters(const std::string& eventName, const std::string& keyList,
                                              const std::string& valueList);
    static void LogTimedEvent(const std::string& eventName);
    static void LogTimedEventWithParams(const std::string& eventName, const EventParameters& parameters);
    static void EndTimedEvent(const std::string& eventName);
    static void LogPageView();
    static void LogError(const std::string& errorId, const std::string& message,
                         const std::string& errorClass);
    static void SetUserId(const std::string& userId);
    static void SetAge(int age);
    static void SetGender(Gender gender);
    static void SetContinueSessionMillis(std::int64_t milliseconds);
    static void SetCaptureUncaughtExceptions(bool value);
    static void EnableNativeLogs(bool value);

    // The parameters as the platforms take them: one JSON object written by the common library's
    // writer with indentation, members in insertion order, every value a string.
    static std::string ParametersAsJson(const EventParameters& parameters);

    static bool isSupportedOnPlatform();
    static bool wasInitialized();

    // Replaces the platform's bridge (tests record what reaches it) and forgets the session.
    // None puts the desktop bridge back on next use.
    static void setPlatformBridge(std::unique_ptr<IFlurryAnalyticsBridge> bridge);

private:
    static IFlurryAnalyticsBridge* bridge();
};

}  // namespace Zanvo::Common::FlurryAnalytics
