#pragma once

#include "Autopilot.h"
#include "LevelRun.h"

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pilot {

// Proves one level: plans a flight with the autopilot until one reaches the goal with gold,
// plays the written replay again in a fresh run and checks that it ends the same way.
struct LevelProof {
    struct Folders {
        std::filesystem::path data;     // the shipped data folder
        std::filesystem::path content;  // the generated content
    };

    int world = 0, level = 0;
    std::string scene, root;
    RunOutcome outcome;
    RunOutcome straightThrow;  // the flick alone, without steering
    bool proven = false;
    std::string reason;  // why not
    engine::InputTimeline replay;

    static LevelProof prove(const Folders& folders, int world, int level);
    // Every (world, level) of the catalogue, in order.
    static std::vector<std::pair<int, int>> catalogueLevels(const Folders& folders);
    // Plays a replay file; the outcome says how it ended.
    static RunOutcome replayFile(const Folders& folders, int world, int level, const std::filesystem::path& file,
                                 std::string& error);
    // The racing line of a level's description, the line the autopilot steers along.
    static bool racingLine(const Folders& folders, const std::string& scene, const std::string& root,
                           std::vector<glm::vec3>& line, std::string& error);
    // The ways of flying the proof tries, from calm to eager.
    static std::vector<Autopilot::Settings> flyingStyles();
    static constexpr std::uint64_t MAX_FRAMES = 60 * 150;
    // Gold must take steering where it needs more than this many stars.
    static constexpr int GOLD_WITHOUT_STEERING_ALLOWED_UP_TO = 3;
};

}  // namespace pilot
