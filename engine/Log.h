#pragma once

#include "engine/LogLevel.h"

#include <functional>
#include <string>
#include <string_view>

namespace engine {

// The process-wide log. Every line goes to all sinks; by default one sink writes to standard
// error. Tests attach a LogCapture to read what was logged.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void info(std::string_view message);
    static void warning(std::string_view message);
    static void error(std::string_view message);
    static void write(LogLevel level, std::string_view message);

    // Returns an id for removeSink.
    static int addSink(Sink sink);
    static void removeSink(int id);

    // The console sink: lines below minimum are not printed; quiet silences it entirely.
    static void setConsoleLevel(LogLevel minimum);
    static void setConsoleQuiet(bool quiet);

    // Appends every line to a file as well (empty path: stop). Returns false when it cannot be opened.
    static bool setFile(const std::string& path);
};

}  // namespace engine
