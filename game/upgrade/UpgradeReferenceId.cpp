#include "game/upgrade/UpgradeReferenceId.h"

#include <array>

namespace game {

namespace {

constexpr std::array<std::string_view, UPGRADE_REFERENCE_ID_COUNT> NAMES = {
    "None", "StarMagnet", "RandomSpawn", "XPBoost", "WallPaper", "BuyAll",
};

}  // namespace

std::string_view upgradeReferenceIdName(UpgradeReferenceId id) {
    const auto value = static_cast<std::int32_t>(id);
    if (value < 0 || value >= UPGRADE_REFERENCE_ID_COUNT) return {};
    return NAMES[static_cast<std::size_t>(value)];
}

std::optional<UpgradeReferenceId> upgradeReferenceIdFromName(std::string_view name) {
    for (std::size_t i = 0; i < NAMES.size(); ++i) {
        if (NAMES[i] == name) return static_cast<UpgradeReferenceId>(i);
    }
    return std::nullopt;
}

}  // namespace game
