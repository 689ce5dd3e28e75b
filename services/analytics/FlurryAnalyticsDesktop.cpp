/*
 * Turns analytics calls into tagged log lines and, while an event log file is open, into JSON
 * records appended to that file. Event methods do both: info writes the readable line, then
 * appendEvent builds the record and writes it under a mutex. Session calls and setters produce
 * only the log line. The file is shared by all instances and is chosen through setEventLogFile,
 * which can switch or stop it at any point in a run.
 */
#include "services/analytics/FlurryAnalyticsDesktop.h"

#include "engine/Log.h"

#include "common/serialization/ZanvoJson.h"
#include "services/analytics/FlurryAnalytics.h"

#include <chrono>
#include <ctime>
#include <cstdio>
#include <fstream>
#include <mutex>

namespace Zanvo::Common::FlurryAnalytics {

namespace {

constexpr const char* TAG = "[FlurryAnalytics] ";

// path is filled only after a successful open and cleared on every change, so an empty path means
// no events are being written. The mutex keeps a change of file from falling into the middle of a
// record.
struct EventLog {
    std::mutex mutex;
    std::string path;
    std::ofstream file;
};

EventLog& eventLog() {
    static EventLog log;
    return log;
}

std::string utcTimestamp() {
    using namespace std::chrono;
    // Seconds and milliseconds come from this one reading, so they cannot disagree around a
    // second's end. At 5042 ms past the epoch the seconds are 5 and 5042 % 1000 is 42, printed as
    // "05.042Z".
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[96];
    // gmtime_r counts years from 1900 and months from 0, hence the two additions.
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                  static_cast<int>(millis));
    return text;
}

namespace json = Zanvo::Common::Serialization;

std::string describe(const std::string& eventName, const EventParameters& parameters) {
    return eventName + " " + FlurryAnalytics::ParametersAsJson(parameters);
}

// One line per event, so a run's events can be read back line by line; parametersText is the
// text exactly as a platform bridge hands it on.
void appendEvent(const char* call, const std::string& eventName, const EventParameters& parameters) {
    EventLog& log = eventLog();
    std::lock_guard lock(log.mutex);
    // Checked under the lock, so the file cannot be closed between this test and the write.
    // Without a file the event has only its log line.
    if (!log.file.is_open()) return;
    json::ValueMap members;
    for (const auto& [key, value] : parameters) members.Set(key, json::Value(value));
    json::ValueMap line;
    line.Set("name", json::Value(eventName));
    line.Set("parameters", json::Value(std::move(members)));
    // The indented text is stored as a string value, where JSON escapes line breaks, so the record
    // still fits on one line.
    line.Set("parametersText", json::Value(FlurryAnalytics::ParametersAsJson(parameters)));
    line.Set("time", json::Value(utcTimestamp()));
    line.Set("call", json::Value(std::string(call)));
    log.file << json::Parsing::ZanvoJson::Serialize(json::Value(std::move(line))) << '\n';
    // Flushed per event, so a reader sees the record at once and a later crash of the program does
    // not lose it.
    log.file.flush();
}

void info(const std::string& text) { engine::Log::info(TAG + text); }

}  // namespace

bool FlurryAnalyticsDesktop::setEventLogFile(const std::string& path) {
    EventLog& log = eventLog();
    std::lock_guard lock(log.mutex);
    // Closing a stream with no open file merely sets its fail bit, which a successful open clears
    // again.
    log.file.close();
    log.path.clear();
    if (path.empty()) return true;
    // Append mode keeps what earlier runs wrote to the same path.
    log.file.open(path, std::ios::app);
    if (!log.file.is_open()) {
        engine::Log::error(std::string(TAG) + "Cannot open the analytics log file " + path);
        // By now the previous file is closed as well, so after a failed open nothing is recorded
        // until another call succeeds.
        return false;
    }
    log.path = path;
    return true;
}

const std::string& FlurryAnalyticsDesktop::eventLogFile() { return eventLog().path; }

void FlurryAnalyticsDesktop::StartSession(const std::string& apiKey) {
    // The key is a credential: say only whether one was given.
    info(std::string("StartSession (") + (apiKey.empty() ? "no API key" : "API key set") + ")");
}

void FlurryAnalyticsDesktop::EndSession() { info("EndSession"); }

void FlurryAnalyticsDesktop::LogEvent(const std::string& eventName) {
    info("LogEvent " + eventName);
    appendEvent("LogEvent", eventName, {});
}

void FlurryAnalyticsDesktop::LogEventWithParams(const std::string& eventName,
                                                const EventParameters& parameters) {
    info("LogEventWithParams " + describe(eventName, parameters));
    appendEvent("LogEventWithParams", eventName, parameters);
}

void FlurryAnalyticsDesktop::LogTimedEvent(const std::string& eventName) {
    info("LogTimedEvent " + eventName);
    appendEvent("LogTimedEvent", eventName, {});
}

void FlurryAnalyticsDesktop::LogTimedEventWithParams(const std::string& eventName,
                                                     const EventParameters& parameters) {
    info("LogTimedEventWithParams " + describe(eventName, parameters));
    appendEvent("LogTimedEventWithParams", eventName, parameters);
}

void FlurryAnalyticsDesktop::EndTimedEvent(const std::string& eventName) {
    info("EndTimedEvent " + eventName);
    appendEvent("EndTimedEvent", eventName, {});
}

void FlurryAnalyticsDesktop::LogPageView() {
    info("LogPageView");
    // A page view has no name of its own; the record carries an empty one and is told apart by its
    // "call" member.
    appendEvent("LogPageView", "", {});
}

void FlurryAnalyticsDesktop::LogError(const std::string& errorId, const std::string& message,
                                      const std::string& errorClass) {
    info("LogError " + errorId + ": " + message + " (" + errorClass + ")");
    // The error id takes the place of the event name, and the other two texts travel as
    // parameters.
    appendEvent("LogError", errorId, {{"message", message}, {"errorClass", errorClass}});
}

void FlurryAnalyticsDesktop::SetUserId(const std::string& userId) { info("SetUserId " + userId); }
void FlurryAnalyticsDesktop::SetAge(int age) { info("SetAge " + std::to_string(age)); }
// Logged as the enum's number, for example 0 for Female and -1 for Unknown.
void FlurryAnalyticsDesktop::SetGender(Gender gender) {
    info("SetGender " + std::to_string(static_cast<int>(gender)));
}
void FlurryAnalyticsDesktop::SetContinueSessionMillis(std::int64_t milliseconds) {
    info("SetContinueSessionMillis " + std::to_string(milliseconds));
}
void FlurryAnalyticsDesktop::SetCaptureUncaughtExceptions(bool value) {
    info(std::string("SetCaptureUncaughtExceptions ") + (value ? "true" : "false"));
}
void FlurryAnalyticsDesktop::SetDebugLogsEnabled(bool value) {
    info(std::string("SetDebugLogsEnabled ") + (value ? "true" : "false"));
}

}  // namespace Zanvo::Common::FlurryAnalytics
