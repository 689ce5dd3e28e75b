#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace game {

// A trophy's identity and its index in the catalogue. The name is its save key and its Game
// Center identifier.
enum class TrophyReferenceId : std::int32_t {
    SpeedFast = 0,
    SpeedFaster = 1,
    SpeedFastest = 2,
    Crashes = 3,
    PlayTime1 = 4,
    PlayTime2 = 5,
    PlayTime3 = 6,
    Loops = 7,
    PowerCurves = 8,
    GoldInAllLevels = 9,
    CompleteBonusLevels = 10,
    CompleteLeisure1 = 11,
    CompleteLeisure2 = 12,
    CompleteLeisure3 = 13,
    CowCrash = 14,
    FerrisWheel = 15,
    LeisureStars1 = 16,
    LeisureStars2 = 17,
    LeisureRings1 = 18,
    LeisureRings2 = 19,
    LeisureGoldInAllLevels = 20,
    CompleteWestern1 = 21,
    CompleteWestern2 = 22,
    CompleteWestern3 = 23,
    WesternTown = 24,
    IndianCamp = 25,
    WesternStars1 = 26,
    WesternStars2 = 27,
    WesternRings1 = 28,
    WesternRings2 = 29,
    WesternGoldInAllLevels = 30,
    CompletePirate1 = 31,
    CompletePirate2 = 32,
    CompletePirate3 = 33,
    PirateCave = 34,
    SharkCrash = 35,
    PirateStars1 = 36,
    PirateStars2 = 37,
    PirateRings1 = 38,
    PirateRings2 = 39,
    PirateGoldInAllLevels = 40,
    CompleteSnow1 = 41,
    CompleteSnow2 = 42,
    CompleteSnow3 = 43,
    IceFishing = 44,
    SnowMan = 45,
    SnowStars1 = 46,
    SnowStars2 = 47,
    SnowRings1 = 48,
    SnowRings2 = 49,
    SnowGoldInAllLevels = 50,
    CompleteMaster = 51,
    MasterGoldInAllLevels = 52,
};

inline constexpr int TROPHY_REFERENCE_ID_COUNT = 53;

// Empty for a value outside the enumeration.
std::string_view trophyReferenceIdName(TrophyReferenceId id);
std::optional<TrophyReferenceId> trophyReferenceIdFromName(std::string_view name);

}  // namespace game
