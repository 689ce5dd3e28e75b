/*
 * Hands log lines to an installed sink, or to standard error when there is none, with one mutex
 * guarding the shared sink.
 */
#include "common/utility/LibraryLog.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace Zanvo::Common::Utility {

namespace {

std::mutex& SinkMutex() {
    static std::mutex mutex;
    return mutex;
}

LibraryLog::Sink& CurrentSink() {
    static LibraryLog::Sink sink;
    return sink;
}

}  // namespace

LibraryLog::Sink LibraryLog::SetSink(Sink sink) {
    std::lock_guard lock(SinkMutex());
    std::swap(CurrentSink(), sink);
    return sink;
}

void LibraryLog::Write(Level level, std::string_view message) {
    Sink sink;
    {
        // The sink is copied under the lock and called outside it, so it may itself log or call
        // SetSink without a deadlock.
        std::lock_guard lock(SinkMutex());
        sink = CurrentSink();
    }
    if (sink) {
        sink(level, message);
        return;
    }
    const char* prefix = level == Level::Error ? "error: " : level == Level::Warning ? "warning: " : "";
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(message.size()), message.data());
}

}  // namespace Zanvo::Common::Utility
