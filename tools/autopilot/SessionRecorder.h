#pragma once

#include "LevelProof.h"

#include "engine/input/InputTimeline.h"

#include <cstdint>
#include <string>
#include <vector>

namespace pilot {

// Plays the first session of a new player headless and writes down every touch: start-up, the
// load screen, the welcome message, world 0's sign and level select, its first level (tutorial
// and flight, by the autopilot), the level-complete screen's way back to the menu, as many more
// of the world's levels as it takes to pay for the cheapest disc, the shop with that disc
// bought, and the disc chosen in the carousel. It waits for what the player would
// wait for and taps where the buttons are, so a changed menu is recorded again, not broken.
class SessionRecorder {
public:
    struct Result {
        bool ok = false;
        std::string reason;              // why not
        engine::InputTimeline input;     // every touch, frame by frame
        std::uint64_t frames = 0;        // how long the run must go on for the whole session
        std::vector<std::string> steps;  // what happened when, for the person recording
        int medal = 0;                   // world 0 level 0's best medal afterwards
        int disc = -1;                   // the disc bought and chosen
        int price = 0;
        int coinsBefore = 0, coinsAfter = 0;
    };

    // How the autopilot flies one level of the world: its racing line and a style that wins gold.
    struct Flight {
        std::vector<glm::vec3> line;
        Autopilot::Settings style;
    };

    static Result record(const LevelProof::Folders& folders, std::uint64_t seed);
    // The world's levels, each flown alone until a flying style wins gold; empty with the reason.
    static std::vector<Flight> planFlights(const LevelProof::Folders& folders, std::string& error);

    // The level the session flies.
    static constexpr int WORLD = 0;
    static constexpr int LEVEL = 0;
    // Frames the session may take in all; past them it gives up.
    static constexpr std::uint64_t MAX_FRAMES = 60 * 600;
    // Frames run after the last tap so the settings are written.
    static constexpr int TAIL_FRAMES = 60;
};

}  // namespace pilot
