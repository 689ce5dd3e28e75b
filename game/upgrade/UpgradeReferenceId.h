#pragma once

#include "engine/EnumNames.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace game {

// The kind of an upgrade; its name forms the upgrade's save key, so a new kind goes at the end.
ENGINE_ENUM(UpgradeReferenceId, std::int32_t, (None)(StarMagnet)(RandomSpawn)(XPBoost)(WallPaper)(BuyAll))

inline constexpr int UPGRADE_REFERENCE_ID_COUNT = engine::enumCount<UpgradeReferenceId>;

// Empty for a value outside the enumeration.
std::string_view upgradeReferenceIdName(UpgradeReferenceId id);
std::optional<UpgradeReferenceId> upgradeReferenceIdFromName(std::string_view name);

}  // namespace game

namespace engine {
template <class V, class Enable> struct FieldCodec;
// Read by the codec in game/catalogue/CatalogueFieldCodecs.h, whose errors name the kind of id;
// declared here so that a field of this type needs that header.
template <> struct FieldCodec<game::UpgradeReferenceId, void>;
}  // namespace engine
