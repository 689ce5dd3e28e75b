#pragma once

#include "engine/EnumNames.h"

#include <cstdint>
#include <string_view>

namespace game {

ENGINE_ENUM(WorldTheme, std::int32_t,
    (Undefined)(Leisure)(Western)(Pirate)(BonusLeisure)(BonusWestern)(BonusPirate)(Snow)
    (MasterLeisure)(MasterWestern)(MasterPirate)(MasterSnow)
)

// "?" for a value outside the enumeration.
std::string_view worldThemeName(WorldTheme theme);

bool isMasterTheme(WorldTheme theme);

// The landscape a theme is built in; Undefined belongs to the Leisure family.
enum class ThemeFamily : std::int32_t { Leisure, Western, Pirate, Snow };
ThemeFamily themeFamily(WorldTheme theme);

}  // namespace game
