#pragma once

#include "menu/gui/Globals.h"

namespace game {

// The development switches the progression rules read (compiled in and off), in one place.
inline bool cheapItems() { return gui::Globals::ENABLE_CHEAP_ITEMS; }
inline bool cheapUpgrades() { return gui::Globals::ENABLE_CHEAP_UPGRADES; }
inline bool allLevelsUnlocked() { return gui::Globals::ENABLE_ALL_LEVELS; }
inline bool allBonusLevelsUnlocked() { return gui::Globals::ENABLE_ALL_BONUS_LEVELS; }
inline bool editorIsSlowDevice() { return gui::Globals::EDITOR_IS_SLOW_DEVICE; }

// Development builds add consistency checks whose results are log lines only.
constexpr bool developmentBuild() {
#ifdef NDEBUG
    return false;
#else
    return true;
#endif
}

}  // namespace game
