/*
 * Gives each control scheme a fixed 32-bit number, starting at 0.
 */
#pragma once

#include <cstdint>

namespace game {

enum class ControlScheme : std::int32_t { Tap = 0, Tilt = 1 };

}  // namespace game
