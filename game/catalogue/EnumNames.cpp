/*
 * Turns catalogue enumeration values into text and sorts world themes into groups. The name
 * functions go through one template, so they treat a value without a name alike.
 */
#include "game/catalogue/LevelType.h"
#include "game/catalogue/Medal.h"
#include "game/catalogue/WorldTheme.h"
#include "game/catalogue/WorldType.h"

namespace game {

namespace {

// The "?" view points at a string literal, so it stays valid for the whole run.
template <class E> std::string_view nameOrQuestionMark(E value) {
    const std::string_view name = engine::enumNameOrEmpty(value);
    return name.empty() ? std::string_view("?") : name;
}

}  // namespace

std::string_view medalName(Medal medal) { return nameOrQuestionMark(medal); }

std::string_view worldTypeName(WorldType type) { return nameOrQuestionMark(type); }

std::string_view levelTypeName(LevelType type) { return nameOrQuestionMark(type); }

std::string_view worldThemeName(WorldTheme theme) { return nameOrQuestionMark(theme); }

bool isMasterTheme(WorldTheme theme) {
    return theme == WorldTheme::MasterLeisure || theme == WorldTheme::MasterWestern ||
           theme == WorldTheme::MasterPirate || theme == WorldTheme::MasterSnow;
}

// Undefined, Leisure, BonusLeisure and MasterLeisure reach the default, as does a value outside
// the enumeration; a new theme without a case here would join Leisure too.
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
