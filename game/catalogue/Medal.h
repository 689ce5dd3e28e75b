#pragma once

#include <cstdint>
#include <string_view>

namespace game {

// Stored as the best result of a level; the values are the saved game.
enum class Medal : std::int32_t { None = 0, Bronze = 1, Silver = 2, Gold = 3 };

std::string_view medalName(Medal medal);

}  // namespace game
