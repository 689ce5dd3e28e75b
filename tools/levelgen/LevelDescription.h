#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace levelgen {

enum class Landscape { Leisure, Western, Pirate, Snow };

std::string landscapeName(Landscape landscape);

// A description the generator will not build: the message names the level and the place.
class LevelDescriptionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One leg of the course: straight ahead, or a turn of `degrees` (right positive) on a circle.
struct CourseLeg {
    double length = 0.0;   // straight legs
    double degrees = 0.0;  // turns: right > 0, left < 0
    double radius = 0.0;   // turns
    bool isTurn() const { return degrees != 0.0; }
};

// Stars spread evenly between two course distances, swinging from side to side of the course.
struct StarRun {
    int count = 0;
    double from = -1.0;   // course distance; < 0: the default start
    double to = -1.0;     // < 0: the default end
    double weave = 0.0;   // sideways swing, units either side
    double wave = 800.0;  // length of one full swing along the course
    double phase = 0.0;   // where in the swing the run starts, degrees
    double height = 0.0;  // above the flying height (a star placed higher needs a boost to reach)
};

enum class ObjectKind { Ring, SpeedZone, Fan, Saw, Loop, Curve, Banner, Lake, Island, Mesa, Wheel };

struct CourseObject {
    ObjectKind kind = ObjectKind::Ring;
    double at = 0.0;      // course distance
    double side = 0.0;    // sideways from the course centre (scenery), units
    double size = 0.0;    // lakes, islands, mesas: radius
    std::string text;     // banners
};

// A level as the hand-edited file says it; LevelBuilder turns it into a level root.
struct LevelDescription {
    std::string source;  // file name, for messages
    std::string scene;
    std::string root;
    Landscape landscape = Landscape::Leisure;
    unsigned seed = 1;
    std::vector<CourseLeg> course;
    std::vector<StarRun> stars;
    double ringEvery = 0.0;  // boost rings along the racing line; 0: none besides explicit ones
    double ringFrom = 200.0;
    std::vector<CourseObject> objects;
    double scenery = 1.0;     // density of trees, rocks and the like
    double corridor = 90.0;   // half-width of the flat flying lane
    std::optional<std::vector<double>> bounds;  // [minX, minZ, maxX, maxZ]; default from the course

    int starCount() const;
    // "scene/root", how messages name the level.
    std::string name() const { return scene + "/" + root; }

    // Parses and checks one description; throws LevelDescriptionError naming the level and field.
    static LevelDescription parse(const std::string& text, const std::string& source);
};

}  // namespace levelgen
