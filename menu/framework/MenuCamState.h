#pragma once

#include <cstdint>

namespace menu {

// Idle at a station, showing the popup, or travelling between stations.
enum class MenuCamState : std::int32_t { Idle = 0, Popup = 1, Moving = 2 };

const char* menuCamStateName(MenuCamState state);

}  // namespace menu
