/*
 * Declares the calls a platform must implement to receive analytics. The facade owns one
 * implementation and forwards to it, filtering events by session beforehand, so an implementation
 * need not repeat that check.
 */
#pragma once

#include "services/analytics/EventParameters.h"
#include "services/analytics/Gender.h"

#include <cstdint>
#include <string>

namespace Zanvo::Common::FlurryAnalytics {

// What a platform's analytics bridge offers; the facade forwards to exactly one of these.
class IFlurryAnalyticsBridge {
public:
    // Virtual because the facade destroys its bridge through a pointer to this type.
    virtual ~IFlurryAnalyticsBridge() = default;

    virtual void StartSession(const std::string& apiKey) = 0;
    virtual void EndSession() = 0;
    virtual void LogEvent(const std::string& eventName) = 0;
    virtual void LogEventWithParams(const std::string& eventName, const EventParameters& parameters) = 0;
    virtual void LogTimedEvent(const std::string& eventName) = 0;
    virtual void LogTimedEventWithParams(const std::string& eventName,
                                         const EventParameters& parameters) = 0;
    // Timed events are matched by name alone; no handle is returned when one is logged.
    virtual void EndTimedEvent(const std::string& eventName) = 0;
    virtual void LogPageView() = 0;
    virtual void LogError(const std::string& errorId, const std::string& message,
                          const std::string& errorClass) = 0;
    // This and the setters below may arrive before StartSession, so an implementation must accept
    // them without a session.
    virtual void SetUserId(const std::string& userId) = 0;
    virtual void SetAge(int age) = 0;
    virtual void SetGender(Gender gender) = 0;
    virtual void SetContinueSessionMillis(std::int64_t milliseconds) = 0;
    virtual void SetCaptureUncaughtExceptions(bool value) = 0;
    virtual void SetDebugLogsEnabled(bool value) = 0;
};

}  // namespace Zanvo::Common::FlurryAnalytics
