#pragma once

#include "LevelRun.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace pilot {

// Flies a level the way a player does: a flick on the disc to throw it, then fingers held in the
// left or right steering zone. It looks at the disc and the course as a player sees them and
// plans each frame's touches; it never moves the disc itself.
class Autopilot {
public:
    struct Settings {
        double lookAheadSeconds = 0.45;  // how far along the racing line it aims, in flight time
        double minLookAhead = 35.0;      // units
        double deadBandDegrees = 1.5;    // heading error it lets be
        int waitFrames = 20;             // after the disc is ready, before the flick
        bool steer = true;               // false: the flick only, as a throw without steering
    };

    Autopilot(std::vector<glm::vec3> racingLine, Settings settings);

    // Called by the run before each frame.
    void operator()(LevelRun& run, std::uint64_t frame);

private:
    enum class Phase { WaitForReady, Flick, Fly, Done };

    void steer(LevelRun& run, int side);
    void flyStep(LevelRun& run);
    // Reads the first level's tutorial as a player does: a tap on each page, then a tap on the
    // steering already chosen (tap), which confirms it and lets the level start.
    void tutorialStep(LevelRun& run);

    std::vector<glm::vec3> line_;
    Settings settings_;
    Phase phase_ = Phase::WaitForReady;
    int phaseFrames_ = 0;
    int flickStep_ = 0;
    glm::vec3 flickAt_{0.0f};
    std::size_t progress_ = 0;
    int held_ = 0;  // -1 left, 1 right, 0 none
    int tutorialFrames_ = 0;
};

}  // namespace pilot
