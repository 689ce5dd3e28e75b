#pragma once

#include "services/analytics/IFlurryAnalyticsBridge.h"

#include <string>

namespace Zanvo::Common::FlurryAnalytics {

// The bridge of desktop builds: no service to talk to, so every call is a log line, and when the
// program names an event log file each event is appended to it as one JSON line (name,
// parameters, UTC time) for tests and replays to read.
class FlurryAnalyticsDesktop : public IFlurryAnalyticsBridge {
public:
    // Empty path: stop writing. Returns false (with a log error) when the file cannot be opened.
    static bool setEventLogFile(const std::string& path);
    static const std::string& eventLogFile();

    void StartSession(const std::string& apiKey) override;
    void EndSession() override;
    void LogEvent(const std::string& eventName) override;
    void LogEventWithParams(const std::string& eventName, const EventParameters& parameters) override;
    void LogTimedEvent(const std::string& eventName) override;
    void LogTimedEventWithParams(const std::string& eventName, const EventParameters& parameters) override;
    void EndTimedEvent(const std::string& eventName) override;
    void LogPageView() override;
    void LogError(const std::string& errorId, const std::string& message,
                  const std::string& errorClass) override;
    void SetUserId(const std::string& userId) override;
    void SetAge(int age) override;
    void SetGender(Gender gender) override;
    void SetContinueSessionMillis(std::int64_t milliseconds) override;
    void SetCaptureUncaughtExceptions(bool value) override;
    void SetDebugLogsEnabled(bool value) override;
};

}  // namespace Zanvo::Common::FlurryAnalytics
