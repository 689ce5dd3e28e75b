#pragma once

#include <boost/describe/enum.hpp>

#include <cstdint>

namespace menu {

// What a finger drawn across the screen means to a menu.
enum class Gesture : std::int32_t { None = 0, SwipeLeft = 1, SwipeRight = 2, SwipeUp = 3, SwipeDown = 4 };
BOOST_DESCRIBE_ENUM(Gesture, None, SwipeLeft, SwipeRight, SwipeUp, SwipeDown)

}  // namespace menu
