#pragma once

#include "game/upgrade/UpgradeReferenceId.h"

#include "engine/Asset.h"

#include <string>
#include <vector>

namespace game {

// One upgrade of the shop.
struct UpgradeStaticData {
    std::string name;
    UpgradeReferenceId refId = UpgradeReferenceId::None;
    std::string description;
    std::vector<int> levelCosts;             // entry 0 is level 0 and never charged
    std::vector<engine::TextureAsset> levelTextures;  // one per level
    std::string wallPaperFilename;           // WallPaper upgrades only
    bool isNew = false;
};

}  // namespace game
