/*
 * Sends each line to standard error, then to the log file if one is open, then to the added sinks,
 * all under one lock so that lines from different threads do not mix. The settings, file and sinks
 * live in a single state object shared by the whole process.
 */
#include "engine/Log.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>

namespace engine {

const char* logLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

namespace {

struct LogState {
    std::recursive_mutex mutex;  // lines may come from worker threads; sinks may log themselves
    std::map<int, Log::Sink> sinks;
    // Ids only grow, so a removed sink's id is not handed out again.
    int nextId = 1;
    LogLevel consoleMinimum = LogLevel::Info;
    bool consoleQuiet = false;
    std::ofstream file;
};

LogState& state() {
    // Created on first use, so logging works even from the constructors of other static objects.
    static LogState s;
    return s;
}

}  // namespace

void Log::info(std::string_view message) { write(LogLevel::Info, message); }
void Log::warning(std::string_view message) { write(LogLevel::Warning, message); }
void Log::error(std::string_view message) { write(LogLevel::Error, message); }

void Log::write(LogLevel level, std::string_view message) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    if (!s.consoleQuiet && level >= s.consoleMinimum) {
        // A string_view need not end in a zero byte, so the length is passed as the precision.
        std::fprintf(stderr, "[%s] %.*s\n", logLevelName(level), static_cast<int>(message.size()),
                     message.data());
    }
    if (s.file.is_open()) {
        s.file << '[' << logLevelName(level) << "] " << message << '\n';
        // Flushed per line so that the last lines reach the file even if the process then crashes.
        s.file.flush();
    }
    for (auto& [id, sink] : s.sinks) {
        sink(level, message);
    }
}

int Log::addSink(Sink sink) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    int id = s.nextId++;
    s.sinks.emplace(id, std::move(sink));
    return id;
}

void Log::removeSink(int id) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.sinks.erase(id);
}

void Log::setConsoleLevel(LogLevel minimum) {
    std::lock_guard lock(state().mutex);
    state().consoleMinimum = minimum;
}

void Log::setConsoleQuiet(bool quiet) {
    std::lock_guard lock(state().mutex);
    state().consoleQuiet = quiet;
}

bool Log::setFile(const std::string& path) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    // The old file is closed first, so if the new one cannot be opened, file logging is off.
    if (s.file.is_open()) {
        s.file.close();
    }
    if (path.empty()) {
        return true;
    }
    s.file.open(path, std::ios::out | std::ios::app);
    return s.file.is_open();
}

}  // namespace engine
