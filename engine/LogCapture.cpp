/*
 * Registers a sink with the log for the object's lifetime and keeps a copy of each line, guarded
 * by its own mutex because lines may come from other threads.
 */
#include "engine/LogCapture.h"

#include "engine/Log.h"

namespace engine {

LogCapture::LogCapture() {
    // The sink holds this object's address, which is why the class cannot be copied.
    sinkId_ = Log::addSink([this](LogLevel level, std::string_view text) {
        std::lock_guard lock(mutex_);
        lines_.push_back({level, std::string(text)});
    });
}

// Removal waits for the log's lock, so a write on another thread finishes before the members go.
LogCapture::~LogCapture() { Log::removeSink(sinkId_); }

std::vector<LogCapture::Line> LogCapture::lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

bool LogCapture::contains(std::string_view text) const {
    std::lock_guard lock(mutex_);
    for (const Line& line : lines_) {
        // An empty text matches any line.
        if (line.text.find(text) != std::string::npos) return true;
    }
    return false;
}

bool LogCapture::contains(LogLevel level, std::string_view text) const {
    std::lock_guard lock(mutex_);
    for (const Line& line : lines_) {
        if (line.level == level && line.text.find(text) != std::string::npos) return true;
    }
    return false;
}

int LogCapture::count(LogLevel level) const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (const Line& line : lines_) {
        if (line.level == level) ++n;
    }
    return n;
}

void LogCapture::clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

}  // namespace engine
