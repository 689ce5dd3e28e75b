#include "game/catalogue/LevelType.h"
#include "game/catalogue/Medal.h"
#include "game/catalogue/WorldTheme.h"
#include "game/catalogue/WorldType.h"

namespace game {

std::string_view medalName(Medal medal) {
    switch (medal) {
        case Medal::None: return "None";
        case Medal::Bronze: return "Bronze";
        case Medal::Silver: return "Silver";
        case Medal::Gold: return "Gold";
    }
    return "?";
}

std::string_view worldTypeName(WorldType type) {
    switch (type) {
        case WorldType::Normal: return "Normal";
        case WorldType::Bonus: return "Bonus";
    }
    return "?";
}

std::string_view levelTypeName(LevelType type) {
    switch (type) {
        case LevelType::Normal: return "Normal";
        case LevelType::UnlockedByPlayerLevel: return "UnlockedByPlayerLevel";
    }
    return "?";
}

std::string_view worldThemeName(WorldTheme theme) {
    switch (theme) {
        case WorldTheme::Undefined: return "Undefined";
        case WorldTheme::Leisure: return "Leisure";
        case WorldTheme::Western: return "Western";
        case WorldTheme::Pirate: return "Pirate";
        case WorldTheme::BonusLeisure: return "BonusLeisure";
        case WorldTheme::BonusWestern: return "BonusWestern";
        case WorldTheme::BonusPirate: return "BonusPirate";
        case WorldTheme::Snow: return "Snow";
        case WorldTheme::MasterLeisure: return "MasterLeisure";
        case WorldTheme::MasterWestern: return "MasterWestern";
        case WorldTheme::MasterPirate: return "MasterPirate";
        case WorldTheme::MasterSnow: return "MasterSnow";
    }
    return "?";
}

bool isMasterTheme(WorldTheme theme) {
    return theme == WorldTheme::MasterLeisure || theme == WorldTheme::MasterWestern ||
           theme == WorldTheme::MasterPirate || theme == WorldTheme::MasterSnow;
}

ThemeFamily themeFamily(WorldTheme theme) {
    switch (theme) {
        case WorldTheme::Western:
        case WorldTheme::BonusWestern:
        case WorldTheme::MasterWestern: return ThemeFamily::Western;
        case WorldTheme::Pirate:
        case WorldTheme::BonusPirate:
        case WorldTheme::MasterPirate: return ThemeFamily::Pirate;
        case WorldTheme::Snow:
        case WorldTheme::MasterSnow: return ThemeFamily::Snow;
        default: return ThemeFamily::Leisure;
    }
}

}  // namespace game
