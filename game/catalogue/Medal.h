#pragma once

#include "engine/EnumNames.h"

#include <cstdint>
#include <string_view>

namespace game {

// Stored as the best result of a level; the values are the saved game.
ENGINE_ENUM(Medal, std::int32_t, (None)(Bronze)(Silver)(Gold))

// "?" for a value outside the enumeration.
std::string_view medalName(Medal medal);

}  // namespace game
