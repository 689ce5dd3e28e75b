/*
 * Sends each message to the installed sink, or to stderr when none is set. A mutex guards the
 * sink, which is created on first use.
 */
#include "common/scheduling/SchedulingLog.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace Zanvo::Common {

namespace {

std::mutex& SinkMutex() {
    static std::mutex mutex;
    return mutex;
}

SchedulingLog::Sink& CurrentSink() {
    static SchedulingLog::Sink sink;
    return sink;
}

const char* SeverityName(LogSeverity severity) {
    switch (severity) {
        case LogSeverity::Info: return "info";
        case LogSeverity::Warning: return "warning";
        case LogSeverity::Error: return "error";
    }
    return "?";
}

}  // namespace

void SchedulingLog::SetSink(Sink sink) {
    std::lock_guard lock(SinkMutex());
    CurrentSink() = std::move(sink);
}

void SchedulingLog::Write(LogSeverity severity, std::string_view message) {
    Sink sink;
    {
        std::lock_guard lock(SinkMutex());
        // Copied under the lock, so a sink replaced meanwhile can still receive this message.
        sink = CurrentSink();
    }
    // Called outside the lock so that a sink may itself log or replace the sink.
    if (sink) {
        sink(severity, message);
        return;
    }
    // A string_view need not end in a null character, which %s relies on, so the text is copied
    // into a string first.
    const std::string line(message);
    std::fprintf(stderr, "[%s] %s\n", SeverityName(severity), line.c_str());
}

}  // namespace Zanvo::Common
