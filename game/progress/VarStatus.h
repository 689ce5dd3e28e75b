#pragma once

#include <cstdint>

namespace game {

// State of a value the web service provides.
enum class VarStatus : std::int32_t { InProgress = 0, RequestFailed = 1, NotSet = 2, OK = 3 };

}  // namespace game
