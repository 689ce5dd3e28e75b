/*
 * Installs a forwarding callback in each of the common library's two log sinks, and takes both out
 * again by setting empty ones.
 */
#include "engine/library/CommonLibraryLogs.h"

#include "engine/Log.h"

#include "common/scheduling/SchedulingLog.h"
#include "common/utility/LibraryLog.h"

namespace engine {

// The callbacks capture nothing, so they stay valid for as long as the sinks hold them.
void CommonLibraryLogs::routeIntoEngineLog() {
    using Zanvo::Common::Utility::LibraryLog;
    LibraryLog::SetSink([](LibraryLog::Level level, std::string_view message) {
        // Whatever is neither Error nor Warning comes out as Info, so no level is dropped here.
        Log::write(level == LibraryLog::Level::Error     ? LogLevel::Error
                   : level == LibraryLog::Level::Warning ? LogLevel::Warning
                                                         : LogLevel::Info,
                   message);
    });
    using Zanvo::Common::LogSeverity;
    Zanvo::Common::SchedulingLog::SetSink([](LogSeverity severity, std::string_view message) {
        Log::write(severity == LogSeverity::Error     ? LogLevel::Error
                   : severity == LogSeverity::Warning ? LogLevel::Warning
                                                      : LogLevel::Info,
                   message);
    });
}

void CommonLibraryLogs::unroute() {
    Zanvo::Common::Utility::LibraryLog::SetSink({});
    Zanvo::Common::SchedulingLog::SetSink({});
}

}  // namespace engine
