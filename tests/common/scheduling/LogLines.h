/*
 * Redirects the scheduling log into a list that a test can inspect, by installing a sink on
 * construction and putting an empty one in its place on destruction.
 */
#pragma once

#include "common/scheduling/SchedulingLog.h"

#include <string>
#include <utility>
#include <vector>

namespace Zanvo::Common::Testing {

// Collects the scheduling helpers' log lines while it lives.
class LogLines {
public:
    LogLines() {
        SchedulingLog::SetSink([this](LogSeverity severity, std::string_view text) {
            lines.emplace_back(severity, std::string(text));
        });
    }
    ~LogLines() { SchedulingLog::SetSink({}); }
    // The sink points at this very object, so a copy would collect nothing, and its destructor
    // would cut off the original.
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;

    std::vector<std::pair<LogSeverity, std::string>> lines;
};

}  // namespace Zanvo::Common::Testing
