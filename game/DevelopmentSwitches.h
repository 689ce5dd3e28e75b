#pragma once

namespace game {

// The development switches the progression rules read. They are compiled in and off.
inline bool cheapItems() { return false; }
inline bool cheapUpgrades() { return false; }
inline bool allLevelsUnlocked() { return false; }
inline bool allBonusLevelsUnlocked() { return false; }
inline bool editorIsSlowDevice() { return false; }

// Development builds add consistency checks whose results are log lines only.
constexpr bool developmentBuild() {
#ifdef NDEBUG
    return false;
#else
    return true;
#endif
}

}  // namespace game
