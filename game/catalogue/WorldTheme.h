#pragma once

#include <cstdint>
#include <string_view>

namespace game {

enum class WorldTheme : std::int32_t {
    Undefined = 0,
    Leisure = 1,
    Western = 2,
    Pirate = 3,
    BonusLeisure = 4,
    BonusWestern = 5,
    BonusPirate = 6,
    Snow = 7,
    MasterLeisure = 8,
    MasterWestern = 9,
    MasterPirate = 10,
    MasterSnow = 11,
};

std::string_view worldThemeName(WorldTheme theme);

bool isMasterTheme(WorldTheme theme);

// The landscape a theme is built in; Undefined belongs to the Leisure family.
enum class ThemeFamily : std::int32_t { Leisure, Western, Pirate, Snow };
ThemeFamily themeFamily(WorldTheme theme);

}  // namespace game
