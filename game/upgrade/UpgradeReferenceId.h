#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace game {

// The kind of an upgrade; its name forms the upgrade's save key.
enum class UpgradeReferenceId : std::int32_t {
    None = 0,
    StarMagnet = 1,
    RandomSpawn = 2,
    XPBoost = 3,
    WallPaper = 4,
    BuyAll = 5,
};

inline constexpr int UPGRADE_REFERENCE_ID_COUNT = 6;

// Empty for a value outside the enumeration.
std::string_view upgradeReferenceIdName(UpgradeReferenceId id);
std::optional<UpgradeReferenceId> upgradeReferenceIdFromName(std::string_view name);

}  // namespace game
