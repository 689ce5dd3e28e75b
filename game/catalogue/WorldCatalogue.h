#pragma once

#include "game/catalogue/WorldStaticData.h"

#include <vector>

namespace game {

// The fixed table of 14 worlds and 140 levels, in index order. A world's index is its identity.
std::vector<WorldStaticData> buildWorldCatalogue();

}  // namespace game
