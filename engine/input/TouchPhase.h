#pragma once

#include <boost/describe/enum.hpp>

#include <cstdint>

namespace engine {

// A finger's phase in one frame, with the platform's values: Began in the frame it goes down,
// Moved or Stationary while it stays, Ended in the frame it is lifted (Canceled when the system
// took it away); the touch is gone the frame after.
enum class TouchPhase : std::int32_t { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };
BOOST_DESCRIBE_ENUM(TouchPhase, Began, Moved, Stationary, Ended, Canceled)

const char* touchPhaseName(TouchPhase phase);

}  // namespace engine
