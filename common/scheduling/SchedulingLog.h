#pragma once

#include <functional>
#include <string_view>

namespace Zanvo::Common {

enum class LogSeverity { Info, Warning, Error };

// Where the scheduling helpers' log lines go. The library knows no engine, so the owner plugs
// its own log in; without a sink, lines go to standard error.
class SchedulingLog {
public:
    using Sink = std::function<void(LogSeverity, std::string_view)>;

    // An empty sink restores the standard-error default.
    static void SetSink(Sink sink);
    static void Write(LogSeverity severity, std::string_view message);
    static void Warning(std::string_view message) { Write(LogSeverity::Warning, message); }
    static void Error(std::string_view message) { Write(LogSeverity::Error, message); }
};

}  // namespace Zanvo::Common
