#pragma once

#include <vector>

namespace game {

// The discs the trophy room shows: unlocked ones first, then those still to be won.
struct VolisksForTrophyRoomData {
    std::vector<int> voliskIndexes;
    std::vector<bool> voliskIsUnlocked;
};

}  // namespace game
