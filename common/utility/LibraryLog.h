#pragma once

#include <functional>
#include <string_view>

namespace Zanvo::Common::Utility {

// Where the library's own log lines go. The library sits below the engine and cannot use its log;
// the application routes these lines wherever it likes. By default they go to standard error.
class LibraryLog {
public:
    enum class Level { Info, Warning, Error };
    using Sink = std::function<void(Level, std::string_view)>;

    // Returns the sink that was set before, so a test can put it back.
    static Sink SetSink(Sink sink);
    static void Write(Level level, std::string_view message);
    static void Info(std::string_view message) { Write(Level::Info, message); }
    static void Warning(std::string_view message) { Write(Level::Warning, message); }
    static void Error(std::string_view message) { Write(Level::Error, message); }
};

}  // namespace Zanvo::Common::Utility
