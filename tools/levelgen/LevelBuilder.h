#pragma once

#include "CoursePath.h"
#include "LandscapeLook.h"
#include "LevelDescription.h"

#include <nlohmann/json.hpp>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace levelgen {

struct Vec3 {
    double x = 0.0, y = 0.0, z = 0.0;
};

// A level root as the scene holds it, with the ground mesh it names.
struct BuiltLevel {
    nlohmann::ordered_json root;
    std::string groundMesh;  // resource path
    std::string groundObj;   // its OBJ text
    // The line the stars and boosters sit on, from the spawn point to the goal, every few units:
    // what a player aims along. The autopilot steers by it.
    std::vector<Vec3> racingLine;
    std::vector<Vec3> stars;
    Vec3 spawn;
    Vec3 goal;
    std::array<double, 4> bounds{};  // minX, minZ, maxX, maxZ of the world bounds
    int triangles = 0;               // drawn triangles of the ground and objects, roughly
};

// Turns a level description into its level root: spawn point, goal with targets, stars and the
// objects along the racing line, world bounds, the ground with its landscape features and the
// scenery. The seed drives every random choice, so the same description gives the same level.
class LevelBuilder {
public:
    static constexpr double FLY_HEIGHT = 20.0;
    static constexpr double GROUND_MARGIN = 500.0;  // ground beyond the world bounds
    static constexpr double BOUNDS_MARGIN = 320.0;  // world bounds beyond the racing line

    // Throws LevelDescriptionError naming the level and the place when the description cannot be built.
    static BuiltLevel build(const LevelDescription& description, bool night);

    // The racing line's sideways offset from the course centre at course distance s.
    static double racingOffset(const LevelDescription& description, const CoursePath& path, double s);
};

}  // namespace levelgen
