#pragma once

#include "game/catalogue/WorldStaticData.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {
class DataFolder;
}

namespace game {

// The world catalogue's place in the data folder.
inline constexpr const char* WORLD_CATALOGUE_FILE = "catalogue/worlds.json";

// Reads the worlds and their levels in index order (a world's index is its identity) from a data
// file of the form {"worlds": [{"worldName": ..., "levels": [{"levelName": ...}, ...]}, ...]}.
//
// A world names every field of WorldStaticData. A level names levelName,
// sceneLevelRootObjectName and the three star thresholds, and may add type, unlockLevel,
// sceneName, unlocksVolisk and worldThemeOverride (left out: Normal, 0, the world's scene, no
// disc, the world's theme).
//
// The file is read as strictly as the other catalogues, and a catalogue the game cannot rely on
// is refused too: empty names, thresholds out of order, an unlock level that does not fit the
// level's type, a Bonus world level that does not open with the player level, and two worlds or
// levels that would share a save key, a completion trophy or a disc. A refused file is logged
// with the world, level and field and its place in the file, and nothing is returned.
std::optional<std::vector<WorldStaticData>> loadWorldCatalogue(const engine::DataFolder& folder,
                                                               const std::string& path = WORLD_CATALOGUE_FILE);

}  // namespace game
