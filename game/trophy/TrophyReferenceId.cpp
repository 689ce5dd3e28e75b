#include "game/trophy/TrophyReferenceId.h"

#include <array>

namespace game {

namespace {

constexpr std::array<std::string_view, TROPHY_REFERENCE_ID_COUNT> NAMES = {
    "SpeedFast",
    "SpeedFaster",
    "SpeedFastest",
    "Crashes",
    "PlayTime1",
    "PlayTime2",
    "PlayTime3",
    "Loops",
    "PowerCurves",
    "GoldInAllLevels",
    "CompleteBonusLevels",
    "CompleteLeisure1",
    "CompleteLeisure2",
    "CompleteLeisure3",
    "CowCrash",
    "FerrisWheel",
    "LeisureStars1",
    "LeisureStars2",
    "LeisureRings1",
    "LeisureRings2",
    "LeisureGoldInAllLevels",
    "CompleteWestern1",
    "CompleteWestern2",
    "CompleteWestern3",
    "WesternTown",
    "IndianCamp",
    "WesternStars1",
    "WesternStars2",
    "WesternRings1",
    "WesternRings2",
    "WesternGoldInAllLevels",
    "CompletePirate1",
    "CompletePirate2",
    "CompletePirate3",
    "PirateCave",
    "SharkCrash",
    "PirateStars1",
    "PirateStars2",
    "PirateRings1",
    "PirateRings2",
    "PirateGoldInAllLevels",
    "CompleteSnow1",
    "CompleteSnow2",
    "CompleteSnow3",
    "IceFishing",
    "SnowMan",
    "SnowStars1",
    "SnowStars2",
    "SnowRings1",
    "SnowRings2",
    "SnowGoldInAllLevels",
    "CompleteMaster",
    "MasterGoldInAllLevels",
};

}  // namespace

std::string_view trophyReferenceIdName(TrophyReferenceId id) {
    const auto value = static_cast<std::int32_t>(id);
    if (value < 0 || value >= TROPHY_REFERENCE_ID_COUNT) return {};
    return NAMES[static_cast<std::size_t>(value)];
}

std::optional<TrophyReferenceId> trophyReferenceIdFromName(std::string_view name) {
    for (std::size_t i = 0; i < NAMES.size(); ++i) {
        if (NAMES[i] == name) return static_cast<TrophyReferenceId>(i);
    }
    return std::nullopt;
}

}  // namespace game
