#pragma once

namespace engine {

// The common library writes its log lines (file storage, scheduling) to sinks of its own, since
// it knows no engine. This puts both into the engine's log, at the same levels.
class CommonLibraryLogs {
public:
    static void routeIntoEngineLog();
    // Back to the library's standard-error default.
    static void unroute();
};

}  // namespace engine
