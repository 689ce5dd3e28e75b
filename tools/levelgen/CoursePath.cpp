/*
 * Turns a list of course legs into a sampled centre line and answers questions about it by course
 * distance. The constructor walks the legs once and fills positions, headings and turn ranges.
 * Position and heading lookups interpolate between samples, and the direction and offset helpers
 * build on them. Positions and headings are stored in step, one of each per sample, so an index
 * means the same place in both.
 */
#include "CoursePath.h"

#include <algorithm>
#include <cmath>

namespace levelgen {

namespace {
constexpr double DEG = 3.14159265358979323846 / 180.0;
}

CoursePath::CoursePath(const std::vector<CourseLeg>& legs) {
    Vec2 p;
    double yaw = 0.0;
    points_.push_back(p);
    yaws_.push_back(yaw);
    for (const CourseLeg& leg : legs) {
        // A turn's length is its arc: 90 degrees at radius 40 gives about 62.8 units, so 16 steps
        // of about 3.93 units and 5.625 degrees. The absolute value keeps left turns, which have
        // negative degrees, at a positive length.
        const double legLength = leg.isTurn() ? std::abs(leg.degrees) * DEG * leg.radius : leg.length;
        const int n = std::max(1, static_cast<int>(std::ceil(legLength / STEP)));
        const double ds = legLength / n;
        const double dyaw = leg.isTurn() ? leg.degrees / n : 0.0;
        // Must run before length_ grows below, since length_ is still the distance where this leg
        // starts.
        if (leg.isTurn()) turns_.push_back({length_, length_ + legLength});
        for (int i = 0; i < n; ++i) {
            // Midpoint heading keeps the arc on its circle.
            const double mid = (yaw + dyaw * 0.5) * DEG;
            p.x += std::sin(mid) * ds;
            p.z += std::cos(mid) * ds;
            yaw += dyaw;
            points_.push_back(p);
            yaws_.push_back(yaw);
        }
        length_ += legLength;
    }
}

Vec2 CoursePath::pointAt(double s) const {
    const double total = static_cast<double>(points_.size() - 1);
    const double f = std::clamp(length_ > 0 ? s / length_ * total : 0.0, 0.0, total);
    // Stopping at the second-last sample keeps i + 1 valid. At the course's end t becomes 1, which
    // gives the last sample itself.
    const std::size_t i = std::min(static_cast<std::size_t>(f), points_.size() - 2);
    const double t = f - static_cast<double>(i);
    return {points_[i].x + (points_[i + 1].x - points_[i].x) * t, points_[i].z + (points_[i + 1].z - points_[i].z) * t};
}

double CoursePath::yawAt(double s) const {
    const double total = static_cast<double>(yaws_.size() - 1);
    const double f = std::clamp(length_ > 0 ? s / length_ * total : 0.0, 0.0, total);
    const std::size_t i = std::min(static_cast<std::size_t>(f), yaws_.size() - 2);
    const double t = f - static_cast<double>(i);
    // Headings add up without wrapping at 360, so blending two neighbours never swings the long
    // way round.
    return yaws_[i] + (yaws_[i + 1] - yaws_[i]) * t;
}

Vec2 CoursePath::forwardAt(double s) const {
    const double y = yawAt(s) * DEG;
    return {std::sin(y), std::cos(y)};
}

Vec2 CoursePath::rightAt(double s) const {
    const double y = yawAt(s) * DEG;
    // The forward vector turned a quarter to the right: heading +Z gives +X, and heading +X gives
    // -Z.
    return {std::cos(y), -std::sin(y)};
}

Vec2 CoursePath::offsetPoint(double s, double side) const {
    const Vec2 p = pointAt(s);
    const Vec2 r = rightAt(s);
    return {p.x + r.x * side, p.z + r.z * side};
}

bool CoursePath::onTurn(double s, double margin) const {
    for (const auto& [from, to] : turns_) {
        // Both ends count: a turn from 100 to 160 with margin 8 matches from 92 to 168.
        if (s >= from - margin && s <= to + margin) return true;
    }
    return false;
}

double CoursePath::distanceTo(Vec2 p) const {
    double best = 1e300;
    for (std::size_t i = 0; i + 1 < points_.size(); ++i) {
        const Vec2& a = points_[i];
        const Vec2& b = points_[i + 1];
        const double ex = b.x - a.x, ez = b.z - a.z;
        const double len2 = ex * ex + ez * ez;
        // Projects p onto the segment as a fraction of its length. A leg of zero length leaves two
        // equal samples, and the check avoids dividing by zero there.
        double t = len2 > 0 ? ((p.x - a.x) * ex + (p.z - a.z) * ez) / len2 : 0.0;
        t = std::clamp(t, 0.0, 1.0);
        const double dx = a.x + ex * t - p.x, dz = a.z + ez * t - p.z;
        // Squared distances are enough for comparing, so the root is taken once at the end.
        best = std::min(best, dx * dx + dz * dz);
    }
    return std::sqrt(best);
}

}  // namespace levelgen
