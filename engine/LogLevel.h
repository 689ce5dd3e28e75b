#pragma once

namespace engine {

// The three levels of the log. Game code logs and goes on; levels decide where a line is shown.
enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

const char* logLevelName(LogLevel level);

}  // namespace engine
