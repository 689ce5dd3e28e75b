#pragma once

#include "LevelDescription.h"

#include <vector>

namespace levelgen {

struct Vec2 {
    double x = 0.0, z = 0.0;
};

// The course's centre line on the ground plane, from its legs: it starts at the origin heading
// along +Z; a yaw of +90 degrees heads along +X (right turns count positive).
class CoursePath {
public:
    explicit CoursePath(const std::vector<CourseLeg>& legs);

    double length() const { return length_; }
    Vec2 pointAt(double s) const;
    // Heading in degrees at course distance s.
    double yawAt(double s) const;
    // Unit vectors along and to the right of the course at s.
    Vec2 forwardAt(double s) const;
    Vec2 rightAt(double s) const;
    // The point at s moved `side` units to the right.
    Vec2 offsetPoint(double s, double side) const;
    // Whether s lies on a turn (or within `margin` of one).
    bool onTurn(double s, double margin) const;
    // Distance from a point to the centre line (sampled).
    double distanceTo(Vec2 p) const;
    const std::vector<Vec2>& samples() const { return points_; }

    static constexpr double STEP = 4.0;

private:
    std::vector<Vec2> points_;
    std::vector<double> yaws_;
    std::vector<std::pair<double, double>> turns_;  // [from, to] course distances of turns
    double length_ = 0.0;
};

}  // namespace levelgen
