#pragma once

#include "engine/EnumNames.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace game {

// A trophy's identity and its index in the catalogue. The name is its save key and its Game
// Center identifier, so names and order are part of the saved game: a new trophy goes at the end.
ENGINE_ENUM(TrophyReferenceId, std::int32_t,
    (SpeedFast)(SpeedFaster)(SpeedFastest)(Crashes)(PlayTime1)(PlayTime2)(PlayTime3)(Loops)(PowerCurves)
    (GoldInAllLevels)(CompleteBonusLevels)
    (CompleteLeisure1)(CompleteLeisure2)(CompleteLeisure3)(CowCrash)(FerrisWheel)
    (LeisureStars1)(LeisureStars2)(LeisureRings1)(LeisureRings2)(LeisureGoldInAllLevels)
    (CompleteWestern1)(CompleteWestern2)(CompleteWestern3)(WesternTown)(IndianCamp)
    (WesternStars1)(WesternStars2)(WesternRings1)(WesternRings2)(WesternGoldInAllLevels)
    (CompletePirate1)(CompletePirate2)(CompletePirate3)(PirateCave)(SharkCrash)
    (PirateStars1)(PirateStars2)(PirateRings1)(PirateRings2)(PirateGoldInAllLevels)
    (CompleteSnow1)(CompleteSnow2)(CompleteSnow3)(IceFishing)(SnowMan)
    (SnowStars1)(SnowStars2)(SnowRings1)(SnowRings2)(SnowGoldInAllLevels)
    (CompleteMaster)(MasterGoldInAllLevels)
)

inline constexpr int TROPHY_REFERENCE_ID_COUNT = engine::enumCount<TrophyReferenceId>;

// Empty for a value outside the enumeration.
std::string_view trophyReferenceIdName(TrophyReferenceId id);
std::optional<TrophyReferenceId> trophyReferenceIdFromName(std::string_view name);

}  // namespace game

namespace engine {
template <class V, class Enable> struct FieldCodec;
// Read by the codec in game/catalogue/CatalogueFieldCodecs.h, whose errors name the kind of id
// instead of listing every name; declared here so that a field of this type needs that header.
template <> struct FieldCodec<game::TrophyReferenceId, void>;
}  // namespace engine
