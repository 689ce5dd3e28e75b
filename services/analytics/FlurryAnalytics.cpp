/*
 * Forwards the game's analytics calls to one process-wide bridge, which is created on first use
 * and held together with a flag saying whether a session was started. Logging calls and EndSession
 * look at that flag first and return silently while it is unset; the setters skip the check. The
 * forms taking a single parameter or two text lists build an EventParameters and pass it to
 * LogEventWithParams, so the check for them sits there.
 */
#include "services/analytics/FlurryAnalytics.h"

#include "services/analytics/FlurryAnalyticsDesktop.h"

#include "common/serialization/ZanvoJson.h"

#include <utility>
#include <vector>

namespace Zanvo::Common::FlurryAnalytics {

namespace {

// Bridge and flag change together: installing another bridge clears the flag, so the new one gets
// no events before a StartSession of its own.
struct FacadeState {
    std::unique_ptr<IFlurryAnalyticsBridge> platformBridge;
    bool initialized = false;
};

// A local static is built on first use, so calls made while other globals are being initialised
// find it ready.
FacadeState& state() {
    static FacadeState s;
    return s;
}

// Like splitting at the separator and keeping empty pieces: "a;;b" gives three.
std::vector<std::string> splitList(const std::string& list) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    // For "a;;b" the separator is found at 1 and 2, giving "a", then an empty piece of length 0,
    // then "b" from position 3 to the end. An empty list yields one empty piece, so the result has
    // at least one element.
    while (true) {
        const std::size_t end = list.find(FlurryAnalytics::PARAMETER_SPLITTERS, start);
        if (end == std::string::npos) {
            parts.push_back(list.substr(start));
            return parts;
        }
        parts.push_back(list.substr(start, end - start));
        start = end + 1;
    }
}

}  // namespace

// Never returns null, since a missing bridge is replaced by the desktop one here. The state keeps
// ownership; the pointer is good until setPlatformBridge installs another.
IFlurryAnalyticsBridge* FlurryAnalytics::bridge() {
    FacadeState& s = state();
    if (!s.platformBridge) s.platformBridge = std::make_unique<FlurryAnalyticsDesktop>();
    return s.platformBridge.get();
}

void FlurryAnalytics::setPlatformBridge(std::unique_ptr<IFlurryAnalyticsBridge> bridge) {
    FacadeState& s = state();
    s.platformBridge = std::move(bridge);
    s.initialized = false;
}

void FlurryAnalytics::StartSession(const std::string& apiKey) {
    bridge()->StartSession(apiKey);
    // Set after the bridge has returned, so a call that throws leaves logging closed. The key is
    // not examined: an empty one opens logging too.
    state().initialized = true;
}

void FlurryAnalytics::EndSession() {
    // The flag is left as it is, so events logged after EndSession still reach the bridge.
    if (!wasInitialized()) return;
    bridge()->EndSession();
}

void FlurryAnalytics::LogEvent(const std::string& eventName) {
    if (!wasInitialized()) return;
    bridge()->LogEvent(eventName);
}

void FlurryAnalytics::LogEventWithParams(const std::string& eventName,
                                         const EventParameters& parameters) {
    if (!wasInitialized()) return;
    bridge()->LogEventWithParams(eventName, parameters);
}

void FlurryAnalytics::LogEventWithAParameter(const std::string& eventName, const std::string& key,
                                             const std::string& val) {
    LogEventWithParams(eventName, EventParameters{{key, val}});
}

void FlurryAnalytics::LogEventWithSeveralParameters(const std::string& eventName,
                                                    const std::string& keyList,
                                                    const std::string& valueList) {
    const std::vector<std::string> keys = splitList(keyList);
    const std::vector<std::string> values = splitList(valueList);
    EventParameters parameters;
    parameters.reserve(keys.size());
    // The keys decide how many parameters are sent: "A;B" with "1" gives A=1 and B empty, while
    // "A" with "1;2" gives A=1 and drops the 2.
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // A short value list would read past its end; the missing values are sent empty.
        parameters.emplace_back(keys[i], i < values.size() ? values[i] : std::string());
    }
    LogEventWithParams(eventName, parameters);
}

void FlurryAnalytics::LogTimedEvent(const std::string& eventName) {
    if (!wasInitialized()) return;
    bridge()->LogTimedEvent(eventName);
}

void FlurryAnalytics::LogTimedEventWithParams(const std::string& eventName,
                                              const EventParameters& parameters) {
    if (!wasInitialized()) return;
    bridge()->LogTimedEventWithParams(eventName, parameters);
}

void FlurryAnalytics::EndTimedEvent(const std::string& eventName) {
    if (!wasInitialized()) return;
    bridge()->EndTimedEvent(eventName);
}

void FlurryAnalytics::LogPageView() {
    if (!wasInitialized()) return;
    bridge()->LogPageView();
}

void FlurryAnalytics::LogError(const std::string& errorId, const std::string& message,
                               const std::string& errorClass) {
    if (!wasInitialized()) return;
    bridge()->LogError(errorId, message, errorClass);
}

// No session check in the setters, so user details and options can be given before StartSession.
void FlurryAnalytics::SetUserId(const std::string& userId) { bridge()->SetUserId(userId); }
void FlurryAnalytics::SetAge(int age) { bridge()->SetAge(age); }
void FlurryAnalytics::SetGender(Gender gender) { bridge()->SetGender(gender); }
void FlurryAnalytics::SetContinueSessionMillis(std::int64_t milliseconds) {
    bridge()->SetContinueSessionMillis(milliseconds);
}
void FlurryAnalytics::SetCaptureUncaughtExceptions(bool value) {
    bridge()->SetCaptureUncaughtExceptions(value);
}
void FlurryAnalytics::EnableNativeLogs(bool value) { bridge()->SetDebugLogsEnabled(value); }

// Touches neither the bridge nor the session flag, so a bridge can call it while it is itself
// handling a forwarded event, as the desktop one does.
std::string FlurryAnalytics::ParametersAsJson(const EventParameters& parameters) {
    namespace json = Zanvo::Common::Serialization;
    json::ValueMap map;
    map.reserve(parameters.size());
    for (const auto& [key, value] : parameters) map.Set(key, json::Value(value));
    return json::Parsing::ZanvoJson::Serialize(json::Value(std::move(map)), nullptr, true);
}

bool FlurryAnalytics::isSupportedOnPlatform() { return true; }
bool FlurryAnalytics::wasInitialized() { return state().initialized; }

}  // namespace Zanvo::Common::FlurryAnalytics
