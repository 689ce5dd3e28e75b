/*
 * Turns one level description into a BuiltLevel: a JSON tree of scene objects, the ground as OBJ
 * text, the racing line, the star positions and a triangle total. Builder runs the steps in a
 * fixed order: it checks the description, samples the course, settles the bounds, creates Terrain,
 * and only then places things. Terrain computes heights from noise and features; ground() samples
 * them into a grid, and later steps read that grid to stand objects on the surface. The steps
 * share out_, children_ and the stored grid, and a description that can't be built ends the run
 * with a LevelDescriptionError.
 */
#include "LevelBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <sstream>

namespace levelgen {

using Json = nlohmann::ordered_json;

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr double DEG = PI / 180.0;
// Both the vertex grid written by ground() and the lookup in groundAt() divide by this, so the two
// stay in step through the one constant.
constexpr double CELL = 50.0;          // ground grid spacing
constexpr int GROUND_TILE = 12;        // cells along a side of a drawn ground tile
constexpr double WATER_TOP = 1.0;      // top of the water volumes; the disc sees it as ground
// Lowest height of the Pirate landscape. wild() builds islands upward from here, and tint() uses
// it as the depth at which the shore colour is reached in full.
constexpr double SEA_FLOOR = -12.0;
constexpr double FLY_HEIGHT = LevelBuilder::FLY_HEIGHT;
constexpr double GROUND_MARGIN = LevelBuilder::GROUND_MARGIN;
constexpr double BOUNDS_MARGIN = LevelBuilder::BOUNDS_MARGIN;

// Rounds to hundredths for the JSON output. For example 4.019 becomes 4.02, and -0.004 rounds to
// negative zero, which compares equal to 0.0 and is returned as plain 0.
double r2(double v) {
    const double r = std::round(v * 100.0) / 100.0;
    return r == 0.0 ? 0.0 : r;  // no "-0"
}
Json vec(double x, double y, double z) { return Json::array({r2(x), r2(y), r2(z)}); }

// Eases from 0 at e0 to 1 at e1, flat at both ends. The edges may be given in falling order: with
// e0 = 115 and e1 = 85 the result is 1 for x up to 85 and 0 from 115 on, which is how the features
// and lakes fade outward. The edges must differ, since their difference is the divisor.
double smoothstep(double e0, double e1, double x) {
    const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

// Deterministic random numbers (xorshift with a scrambled seed), the same on every machine.
class Rng {
public:
    // The multiply and add spread neighbouring seeds apart before the generator starts.
    explicit Rng(std::uint32_t seed) : s_(seed * 2654435761u + 0x9e3779b9u) {
        // Zero is a fixed point of xorshift: every later number would be zero too, so that one
        // state is replaced.
        if (!s_) s_ = 1;
        // The first four numbers are thrown away so that seeds that are close together don't start
        // with similar values.
        for (int i = 0; i < 4; ++i) next();
    }
    // Advances the state and returns it. Each call shifts everything drawn afterwards, so adding
    // or removing a draw anywhere changes all later random placement for the same seed.
    std::uint32_t next() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return s_;
    }
    // Keeps the upper 24 bits and divides by 2 to the 24th, giving 0 up to but not including 1.
    double uniform() { return static_cast<double>(next() >> 8) / 16777216.0; }
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }

private:
    std::uint32_t s_;
};

// Smooth value noise in -1..1 with a feature size of `scale` units.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : seed_(seed) {}
    // Blends the random values of the four lattice corners around the point, first along x on both
    // z rows, then between the rows. With scale 50, x = 75 lies at 1.5 cells: corners 1 and 2 are
    // used and the weight is 0.5. The scale must not be zero.
    double at(double x, double z, double scale) const {
        const double fx = x / scale, fz = z / scale;
        // Floor rather than a cast, because a cast rounds towards zero and would give the cells on
        // both sides of zero the same index, mirroring the weights for negative coordinates.
        const double ix = std::floor(fx), iz = std::floor(fz);
        const double tx = fx - ix, tz = fz - iz;
        // The cubic weight has zero slope at both ends, so neighbouring cells meet without a
        // visible crease.
        const double sx = tx * tx * (3 - 2 * tx), sz = tz * tz * (3 - 2 * tz);
        const auto v = [&](double a, double b) { return lattice(static_cast<long>(a), static_cast<long>(b)); };
        const double a = v(ix, iz) + (v(ix + 1, iz) - v(ix, iz)) * sx;
        const double b = v(ix, iz + 1) + (v(ix + 1, iz + 1) - v(ix, iz + 1)) * sx;
        return a + (b - a) * sz;
    }
    // Adds three layers of noise, each finer and weaker than the one before. The weights 0.6, 0.3
    // and 0.1 sum to 1, so the result stays within -1..1. The shifts and the uneven divisors keep
    // the layers' lattices from lining up.
    double fbm(double x, double z, double scale) const {
        return 0.6 * at(x, z, scale) + 0.3 * at(x + 913, z - 377, scale / 2.1) + 0.1 * at(x - 51, z + 1210, scale / 4.3);
    }

private:
    // Hashes a lattice corner and the seed to a fixed value, so the same corner gives the same
    // height whichever cell asks. The casts to 32 bits wrap, which makes negative coordinates
    // valid input.
    double lattice(long x, long z) const {
        std::uint32_t h = seed_ * 374761393u + static_cast<std::uint32_t>(x) * 668265263u + static_cast<std::uint32_t>(z) * 2246822519u;
        h = (h ^ (h >> 13)) * 1274126177u;
        h ^= h >> 16;
        // The low 24 bits run from 0 to 16777215; dividing by half of that and subtracting 1 maps
        // them to -1..1 with both ends included.
        return static_cast<double>(h & 0xffffff) / 8388607.5 - 1.0;
    }
    std::uint32_t seed_;
};

// A lake, island or mesa resolved from course distance and side offset to a ground position.
// Builder fills in a default radius beforehand, so the radius is above zero here.
struct Feature {
    ObjectKind kind;
    Vec2 at;
    double radius;
};

// Everything about the level's ground: height and tint at any point.
class Terrain {
public:
    // Keeps references to the description, the path and the look, so these must outlive the
    // Terrain. The features are taken over by value.
    Terrain(const LevelDescription& d, const CoursePath& path, const LandscapeLook& look, std::vector<Feature> features)
        : d_(d), path_(path), look_(look), noise_(d.seed * 7919u + 17u), features_(std::move(features)) {}

    // The landscape without the flying lane.
    double wild(double x, double z) const {
        double h = 0.0;
        switch (d_.landscape) {
            case Landscape::Leisure:
                // Clipping the broad noise at zero leaves wide meadows between hills up to 34
                // high; the second term adds a gentle roll of up to 6 either way.
                h = 34.0 * std::max(0.0, noise_.fbm(x, z, 420.0)) + 6.0 * noise_.at(x, z, 150.0);
                break;
            case Landscape::Western: {
                // The narrow step from 0.05 to 0.22 turns smooth noise into steep walls: below it
                // lies desert floor within 3 of zero, above it a plateau between 40 and 100, give
                // or take the same 3.
                const double mesa = smoothstep(0.05, 0.22, noise_.fbm(x, z, 520.0));
                h = 3.0 * noise_.at(x, z, 90.0) + mesa * (70.0 + 30.0 * noise_.at(x, z, 300.0));
                break;
            }
            case Landscape::Pirate: {
                const double island = noise_.fbm(x, z, 380.0);
                // Where the factor reaches 1 the land is -12 + 30 give or take 12, so between 6
                // and 30. Where it is 0 the bare sea floor remains.
                h = SEA_FLOOR + smoothstep(0.05, 0.35, island) * (30.0 + 12.0 * noise_.at(x, z, 120.0));
                break;
            }
            case Landscape::Snow:
                // The added 0.15 lets more of the noise through the clip than in Leisure, so snow
                // hills cover more ground and reach about 52 before the small roll is added.
                h = 45.0 * std::max(0.0, noise_.fbm(x, z, 460.0) + 0.15) + 4.0 * noise_.at(x, z, 120.0);
                break;
        }
        for (const Feature& f : features_) {
            const double r = std::hypot(x - f.at.x, z - f.at.z);
            if (f.kind == ObjectKind::Mesa) {
                // Taking the larger height instead of adding lets a feature merge with a hill
                // already there. The edges are in falling order, so the mesa is at full height
                // within 0.85 of its radius and gone at 1.15.
                h = std::max(h, smoothstep(f.radius * 1.15, f.radius * 0.85, r) * (80.0 + 20.0 * noise_.at(x, z, 200.0)));
            } else if (f.kind == ObjectKind::Island) {
                // Added to the sea floor, the full 22 gives a top at 10, well above the water. The
                // beach slopes from 0.6 out to 1.3 of the radius.
                h = std::max(h, SEA_FLOOR + smoothstep(f.radius * 1.3, f.radius * 0.6, r) * 22.0);
            }
        }
        return h;
    }

    // Height of the lane the disc flies down: flat land, or the sea floor on the Pirate coast.
    double laneHeight(double wildHeight) const {
        return d_.landscape == Landscape::Pirate ? std::min(wildHeight, 0.0) : 0.0;
    }

    // Final ground height at a point. The caller passes the distance to the course, which picks
    // the mix between lane and wild land. Within the corridor the lane counts alone, and 140 units
    // further out the wild height does. With a corridor of 60, a point 130 away gets half of each.
    double height(double x, double z, double courseDistance) const {
        const double w = wild(x, z);
        const double t = smoothstep(d_.corridor, d_.corridor + 140.0, courseDistance);
        double h = laneHeight(w) * (1.0 - t) + w * t;
        // Lakes come last and pull the blended height towards a fixed level, so they also work
        // inside the flying lane and in hills. With several overlapping lakes, the later one has
        // the final word where it is at full strength.
        for (const Feature& f : features_) {
            if (f.kind != ObjectKind::Lake) continue;
            const double r = std::hypot(x - f.at.x, z - f.at.z);
            if (r < f.radius * 1.1) {
                // A snow lake is levelled to 0 because ice is drawn just above it; in the other
                // landscapes the bed lies 7 below zero to leave room for water.
                const double dip = d_.landscape == Landscape::Snow ? 0.0 : -7.0;
                // Full strength within 0.9 of the radius, fading to nothing at 1.1. That matches
                // the cut-off in the test above, so the bank ends without a step.
                const double k = smoothstep(f.radius * 1.1, f.radius * 0.9, r);
                h = h * (1.0 - k) + dip * k;
            }
        }
        return h;
    }

    // Picks the vertex colour from height alone, so ground() can call it on the stored grid
    // without knowing the position.
    Rgb tint(double h) const {
        if (d_.landscape == Landscape::Pirate && h < 1.5) {
            // Falling edges again: 0 at height 1.5 and 1 at the sea floor, so the colour drifts
            // from land to shore with depth. Just above 1.5 the last line of this method still
            // gives pure lowTint, which avoids a seam.
            const double k = smoothstep(1.5, SEA_FLOOR, h);
            return mix(look_.lowTint, look_.shoreTint, k);
        }
        if (h < -0.5) return look_.shoreTint;
        if (d_.landscape == Landscape::Western) {
            // Layered rock up the mesa walls.
            const double band = 0.5 + 0.5 * std::sin(h * 0.35);
            const double k = smoothstep(6.0, 30.0, h);
            Rgb rock = mix(look_.highTint, Rgb{0.95, 0.68, 0.5}, band);
            return mix(look_.lowTint, rock, k);
        }
        return mix(look_.lowTint, look_.highTint, smoothstep(4.0, 40.0, h));
    }

    // Linear blend per channel: t = 0 gives a, t = 1 gives b. It doesn't clamp, so callers keep t
    // within 0..1.
    static Rgb mix(const Rgb& a, const Rgb& b, double t) {
        return {a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t};
    }

    const std::vector<Feature>& features() const { return features_; }

private:
    const LevelDescription& d_;
    const CoursePath& path_;
    const LandscapeLook& look_;
    Noise noise_;
    std::vector<Feature> features_;
};

// Builds a scene object that only draws: a mesh and a material, with no collider. Objects that
// need triggers or scripts take one of these as a child. That way the visual scale doesn't stretch
// the parent's collider.
Json meshLook(const std::string& name, const std::string& mesh, const std::string& material, Json position,
              Json rotation, Json scale) {
    Json o;
    o["name"] = name;
    o["position"] = std::move(position);
    // Callers pass nullptr for "no rotation", which arrives here as a JSON null; the key is then
    // left out instead of written as null. The ordered JSON type keeps keys in the order they are
    // set here.
    if (!rotation.is_null()) o["rotation"] = std::move(rotation);
    o["scale"] = std::move(scale);
    // The outer list is spelled Json::array because the library turns a brace list of pairs that
    // start with strings into an object. The inner braces rely on that rule, as do the literals
    // further down.
    o["components"] = Json::array({{{"type", "MeshFilter"}, {"fields", {{"mesh", mesh}}}},
                                   {{"type", "MeshRenderer"}, {"fields", {{"material", material}}}}});
    return o;
}

// A collider centred on its object, with the size in the object's own axes. A trigger reports
// contact and lets things through; with false the box is solid.
Json box(Json size, bool trigger) {
    return {{"type", "BoxCollider"}, {"fields", {{"size", std::move(size)}, {"isTrigger", trigger}}}};
}

// Holds the working state of a single level build. The steps talk to each other through members
// rather than arguments, so most of them are only valid once an earlier one has run. An instance
// serves for one build() call, because the result is moved out at the end.
class Builder {
public:
    // Keeps only a reference to the description, which must live until build() returns. The path
    // and the look are held as members because Terrain refers to them.
    Builder(const LevelDescription& d, bool night)
        : d_(d), path_(d.course), look_(LandscapeLook::of(d.landscape, night)), rng_(d.seed) {}

    // Runs the whole build. The racing line comes before the bounds, which are measured from it;
    // the terrain needs the features, which need the path; ground() must run before anything that
    // asks for a height. The random generator is first used in scenery(), so changes to the
    // earlier steps don't alter its sequence.
    BuiltLevel build() {
        // Comes first so that the later steps can rely on a course of at least 300 units and on
        // objects that lie on it.
        checkObjects();
        const std::string prefix = d_.scene + "_" + d_.root;
        ids_ = d_.root;
        // ground() writes this same name into the scene's collider and filter, so it has to be set
        // before that step.
        out_.groundMesh = "Meshes/Levels/" + prefix + "_ground";

        makeRacingLine();
        makeBounds();
        std::vector<Feature> features;
        for (const CourseObject& o : d_.objects) {
            if (o.kind == ObjectKind::Lake || o.kind == ObjectKind::Island || o.kind == ObjectKind::Mesa) {
                const Vec2 p = path_.offsetPoint(o.at, o.side);
                // A size of zero or less means "not given" and becomes 150. Lakes, islands and
                // mesas share this default.
                const double radius = o.size > 0 ? o.size : 150.0;
                // Measured to the mesa's rim, not its centre. With a corridor of 60 and a size of
                // 100, the side offset must be 160 or more in either direction; the default size
                // would ask for 210.
                if (o.kind == ObjectKind::Mesa && std::abs(o.side) < d_.corridor + radius) {
                    fail("mesa at " + std::to_string(static_cast<int>(o.at)),
                         "stands in the flying lane (side must be at least corridor + size)");
                }
                features.push_back({o.kind, p, radius});
            }
        }
        // Created here and not in the constructor, because it takes over the finished feature
        // list.
        terrain_ = std::make_unique<Terrain>(d_, path_, look_, std::move(features));

        Json root;
        root["name"] = d_.root;
        root["id"] = ids_;
        // Made an explicit array so that it is a list from the start; each step below appends to
        // it in turn, which also fixes the order of the children.
        children_ = Json::array();
        spawnAndGoal();
        ground();
        water();
        stars();
        courseObjects();
        worldBounds();
        scenery();
        root["children"] = std::move(children_);
        out_.root = std::move(root);
        // Moves the result out and leaves the builder without it, so a second call on the same
        // object can't be relied on.
        return std::move(out_);
    }

private:
    // Every check ends here. The message names the source, the level and the place in the
    // description, so an author can find the entry; the exception stops the build with nothing
    // returned.
    [[noreturn]] void fail(const std::string& place, const std::string& what) const {
        throw LevelDescriptionError(d_.source + ": level " + d_.name() + ": " + place + ": " + what);
    }

    // Prefixes a name with the root's name. Scripts refer to other objects by these ids, so each
    // name passed in has to be unique within the level, which is why callers append a running
    // number.
    std::string id(const std::string& name) { return ids_ + "_" + name; }

    // Rejects descriptions that would give a broken level, before any output is made. It looks
    // only at distances along the course. Checks that need positions on the ground come later, in
    // build(), makeBounds() and stars().
    void checkObjects() const {
        const double end = path_.length();
        for (std::size_t i = 0; i < d_.objects.size(); ++i) {
            const CourseObject& o = d_.objects[i];
            const std::string place = "objects[" + std::to_string(i) + "].at";
            if (o.at > end) {
                fail(place, std::to_string(static_cast<int>(o.at)) + " lies beyond the course's end at " +
                                std::to_string(static_cast<int>(end)));
            }
            if (o.kind == ObjectKind::Loop || o.kind == ObjectKind::Curve) {
                const double ride = tunnelLength(o.kind);
                const char* what = o.kind == ObjectKind::Loop ? "loop" : "power curve";
                // The ride itself plus 90 units to recover before the goal. A loop at 500 needs a
                // course of at least 500 + 130 + 90 = 720 units; a power curve there needs 860.
                if (o.at + ride + 90.0 > end) {
                    fail(place, std::string("the ") + what + " needs " + std::to_string(static_cast<int>(ride + 90)) +
                                    " units of course after it before the goal");
                }
                // The tunnel's path is laid out along a straight line from its entry, so the
                // course must not bend beneath it. The scan steps by 10 units from 30 before the
                // entry to 20 past the exit: for a loop at 500, from 470 to 650.
                for (double s = o.at - 30.0; s <= o.at + ride + 20.0; s += 10.0) {
                    if (path_.onTurn(s, 0.0)) fail(place, std::string("the ") + what + " tunnel sits on a turn; it needs a straight leg");
                }
            }
        }
        // With at least 300 units, a star run using the default ends of 120 and end - 120 still
        // has 60 units or more to lie on.
        if (end < 300.0) fail("course", "shorter than 300 units");
        for (std::size_t i = 0; i < d_.stars.size(); ++i) {
            const StarRun& run = d_.stars[i];
            // A negative end stands for 120 units before the goal. stars() and racingOffset()
            // apply the same rule, so a change has to be made in all three.
            const double to = run.to < 0 ? end - 120.0 : run.to;
            if (to > end) fail("stars[" + std::to_string(i) + "].to", "lies beyond the course's end");
        }
    }

    // Goes through the public function so that everything placed here follows the same weave that
    // outside callers of racingOffset() get.
    double offset(double s) const { return LevelBuilder::racingOffset(d_, path_, s); }

    // Course units a tunnel ride covers from its entry to where it lets the disc go.
    static double tunnelLength(ObjectKind kind) { return kind == ObjectKind::Loop ? 130.0 : 270.0; }

    // A point on the woven racing line. The height is measured from zero, not from the ground;
    // callers that need clearance over land or water add flyBase() themselves.
    Vec3 linePoint(double s, double extra = 0.0) const {
        const Vec2 p = path_.offsetPoint(s, offset(s));
        return {p.x, FLY_HEIGHT + extra, p.z};
    }

    void makeRacingLine() {
        const double end = path_.length();
        // The loop stops short of the end and the exact end is added afterwards, so the last point
        // is neither missed nor doubled. A course of 305 units gives 0, 10 and so on to 300, then
        // 305, which is 32 points.
        for (double s = 0.0; s < end; s += 10.0) out_.racingLine.push_back(linePoint(s));
        out_.racingLine.push_back(linePoint(end));
        out_.spawn = linePoint(0.0);
        out_.goal = linePoint(end);
    }

    // Sets the world's rectangle as minimum x, minimum z, maximum x, maximum z. Bounds from the
    // description are taken as they are; otherwise they are the extent of the racing line, weave
    // included, plus a margin.
    void makeBounds() {
        double minX = 1e300, minZ = 1e300, maxX = -1e300, maxZ = -1e300;
        for (const Vec3& p : out_.racingLine) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minZ = std::min(minZ, p.z);
            maxZ = std::max(maxZ, p.z);
        }
        if (d_.bounds) {
            const auto& b = *d_.bounds;
            out_.bounds = {b[0], b[1], b[2], b[3]};
        } else {
            // The far z side gets 200 units more than the other three.
            out_.bounds = {minX - BOUNDS_MARGIN, minZ - BOUNDS_MARGIN, maxX + BOUNDS_MARGIN, maxZ + BOUNDS_MARGIN + 200.0};
        }
        // The ground reaches GROUND_MARGIN past the bounds; a course beyond that has nothing under it.
        const auto& b = out_.bounds;
        for (double s = 0.0; s <= path_.length(); s += 20.0) {
            const Vec2 p = path_.pointAt(s);
            // The extra 50 is one ground cell, so the course keeps that much mesh beyond it on
            // each side. Only the centre line is tested here, without the weave, at every 20
            // units.
            if (p.x < b[0] - GROUND_MARGIN + 50 || p.x > b[2] + GROUND_MARGIN - 50 || p.z < b[1] - GROUND_MARGIN + 50 ||
                p.z > b[3] + GROUND_MARGIN - 50) {
                char where[96];
                std::snprintf(where, sizeof where, "course distance %.0f (%.0f, %.0f)", s, p.x, p.z);
                fail("course", std::string("leaves the ground mesh at ") + where);
            }
        }
    }

    // True when the point lies inside the bounds by more than the inset. A point exactly on the
    // inset line counts as outside.
    bool insideBounds(double x, double z, double inset) const {
        const auto& b = out_.bounds;
        return x > b[0] + inset && x < b[2] - inset && z > b[1] + inset && z < b[3] - inset;
    }

    // Adds the start, the two goal triggers with their arch, and the targets used after the
    // finish. It reads out_.spawn and out_.goal, so the racing line must exist already.
    void spawnAndGoal() {
        const double end = path_.length();
        const Vec3 spawn = out_.spawn;
        Json sp;
        sp["name"] = "Spawnpoint";
        sp["position"] = vec(spawn.x, spawn.y, spawn.z);
        sp["rotation"] = vec(0, path_.yawAt(0.0), 0);
        sp["components"] = Json::array({{{"type", "SpawnPointGizmo"}}});
        children_.push_back(sp);

        const double yaw = path_.yawAt(end);
        const Vec2 f = path_.forwardAt(end);
        const Vec2 r = path_.rightAt(end);
        const Vec3 g = out_.goal;
        const std::string front = id("goalFront");
        children_.push_back({{"name", "GoalFront"},
                             {"id", front},
                             {"position", vec(g.x - f.x * 15, g.y, g.z - f.z * 15)},
                             {"rotation", vec(0, yaw, 0)},
                             {"components", Json::array({box(vec(60, 60, 10), true),
                                                         {{"type", "GoalBehaviour"}, {"fields", {{"isFrontCollider", true}}}}})}});
        children_.push_back({{"name", "Goal"},
                             {"position", vec(g.x, g.y, g.z)},
                             {"rotation", vec(0, yaw, 0)},
                             {"components", Json::array({box(vec(60, 60, 10), true),
                                                         {{"type", "GoalBehaviour"}, {"fields", {{"frontCollider", front}}}}})}});
        children_.push_back(meshLook("GoalArch", "Meshes/goal", "Materials/TestCourse/Bright", vec(g.x, 0.0, g.z),
                                     vec(0, yaw, 0), vec(10, 10, 10)));
        // The triangle total is kept by hand: each place that adds a mesh adds a fixed number with
        // it. Swapping a mesh means updating the number beside it.
        out_.triangles += 1056;

        // After the goal the disc circles a point ahead of it.
        const Vec3 c{g.x + f.x * 500, 40.0, g.z + f.z * 500};
        Json targets = Json::array();
        Json children = Json::array();
        // Near, right, far, left: the order goes round the centre, so following the list makes a
        // loop. The first target lies 500 - 250 = 250 units beyond the goal.
        const double offs[4][2] = {{-250, 0}, {0, 250}, {250, 0}, {0, -250}};  // along, right
        for (int i = 0; i < 4; ++i) {
            const std::string tid = id("goalTarget" + std::to_string(i + 1));
            targets.push_back(tid);
            // The parent written below has no position of its own, so these coordinates can be
            // given in the same space as the goal's.
            children.push_back({{"name", "GoalTarget" + std::to_string(i + 1)},
                                {"id", tid},
                                {"position", vec(c.x + f.x * offs[i][0] + r.x * offs[i][1], c.y,
                                                 c.z + f.z * offs[i][0] + r.z * offs[i][1])}});
        }
        children_.push_back({{"name", "GoalReachedTargets"},
                             {"components", Json::array({{{"type", "GoalReachedTargets"},
                                                          {"fields", {{"targets", targets}, {"lookAtPoint", vec(c.x, 20, c.z)}}}}})},
                             {"children", children}});
    }

    // Samples the terrain on a regular grid, stores the heights for groundAt(), writes the mesh as
    // OBJ text and adds the ground object. The mesh reaches GROUND_MARGIN past the bounds on each
    // side.
    void ground() {
        const auto& b = out_.bounds;
        const double x0 = b[0] - GROUND_MARGIN, z0 = b[1] - GROUND_MARGIN;
        // Rounded up so the grid covers the whole span and may overshoot the far edge by less than
        // a cell. A span of 1230 gives 24.6, so 25 cells and 26 vertices in a row.
        const int nx = static_cast<int>(std::ceil((b[2] - b[0] + 2 * GROUND_MARGIN) / CELL));
        const int nz = static_cast<int>(std::ceil((b[3] - b[1] + 2 * GROUND_MARGIN) / CELL));
        std::vector<double> h(static_cast<std::size_t>((nx + 1) * (nz + 1)));
        // Vertices are stored row by row with x running fastest. The OBJ loops below, the face
        // indices and groundAt() all count on this order.
        const auto at = [&](int i, int j) -> double& { return h[static_cast<std::size_t>(j * (nx + 1) + i)]; };
        for (int j = 0; j <= nz; ++j) {
            for (int i = 0; i <= nx; ++i) {
                const double x = x0 + i * CELL, z = z0 + j * CELL;
                at(i, j) = terrain_->height(x, z, path_.distanceTo({x, z}));
            }
        }
        // From here on groundAt() works. Anything that calls it, including flyBase(), must run
        // after this point.
        heights_ = h;
        gx0_ = x0;
        gz0_ = z0;
        gnx_ = nx;
        gnz_ = nz;

        std::ostringstream obj;
        obj << "# " << d_.name() << ": generated ground, " << nx << " by " << nz << " cells of " << CELL << "\n";
        char line[400];
        for (int j = 0; j <= nz; ++j) {
            for (int i = 0; i <= nx; ++i) {
                const double y = at(i, j);
                const Rgb t = terrain_->tint(y);
                // Position followed by a colour on the same line, a common extension of the OBJ
                // format; a reader has to support it for the tint to show.
                std::snprintf(line, sizeof line, "v %.1f %.2f %.1f %.3f %.3f %.3f\n", x0 + i * CELL, y, z0 + j * CELL, t[0], t[1], t[2]);
                obj << line;
            }
        }
        for (int j = 0; j <= nz; ++j) {
            for (int i = 0; i <= nx; ++i) {
                // Texture coordinates come from world position, so the texture repeats every 60
                // units whatever the cell size.
                std::snprintf(line, sizeof line, "vt %.3f %.3f\n", (x0 + i * CELL) / 60.0, (z0 + j * CELL) / 60.0);
                obj << line;
            }
        }
        for (int j = 0; j <= nz; ++j) {
            for (int i = 0; i <= nx; ++i) {
                // The slope is taken across both neighbours. The min and max keep the index on the
                // grid at the borders, where the vertex itself stands in for the neighbour that
                // doesn't exist.
                const double dx = at(std::min(i + 1, nx), j) - at(std::max(i - 1, 0), j);
                const double dz = at(i, std::min(j + 1, nz)) - at(i, std::max(j - 1, 0));
                // For a height field the normal is (-slope x, 1, -slope z) brought to length 1. A
                // rise of 100 across the two cells is a slope of 1 and gives about (-0.707, 0.707,
                // 0).
                const double nxv = -dx / (2 * CELL), nzv = -dz / (2 * CELL);
                const double len = std::sqrt(nxv * nxv + 1 + nzv * nzv);
                std::snprintf(line, sizeof line, "vn %.3f %.3f %.3f\n", nxv / len, 1 / len, nzv / len);
                obj << line;
            }
        }
        for (int j = 0; j < nz; ++j) {
            for (int i = 0; i < nx; ++i) {
                // OBJ counts from 1, hence the added 1. With two cells in a row, the first cell
                // has a = 1, c = 2, bq = 4 and dq = 5, giving the triangles 1 4 2 and 2 4 5. Both
                // are wound to face upward.
                const int a = j * (nx + 1) + i + 1, bq = (j + 1) * (nx + 1) + i + 1, c = a + 1, dq = bq + 1;
                // One number serves as position, texture and normal index, because the three lists
                // above are written in the same vertex order.
                std::snprintf(line, sizeof line, "f %d/%d/%d %d/%d/%d %d/%d/%d\nf %d/%d/%d %d/%d/%d %d/%d/%d\n", a, a, a, bq, bq, bq, c, c, c,
                              c, c, c, bq, bq, bq, dq, dq, dq);
                obj << line;
            }
        }
        out_.groundObj = obj.str();
        out_.triangles += nx * nz * 2;

        const std::string m = LandscapeLook::materialFolder(d_.landscape);
        // Hit whole, drawn in tiles so the part out of view is left out.
        children_.push_back({{"name", "Ground"},
                             {"layer", 8},
                             {"components", Json::array({{{"type", "MeshCollider"}, {"fields", {{"mesh", out_.groundMesh}}}},
                                                         {{"type", "MeshFilter"}, {"fields", {{"mesh", out_.groundMesh}}}},
                                                         {{"type", "MeshRenderer"}, {"fields", {{"material", m + "/Ground"}}}},
                                                         {{"type", "GroundTiles"}, {"fields", {{"tileSize", GROUND_TILE * CELL}}}}})}});
    }

    // Height of the stored grid at a point, blended between the four surrounding vertices. It
    // reads the grid rather than the terrain formula, so objects follow the drawn surface and not
    // detail the mesh is too coarse to show. ground() must have run first.
    double groundAt(double x, double z) const {
        // Points outside the grid take the height at its edge. The small subtraction keeps the
        // cell index at most gnx_ - 1: with 25 cells the index stops at 24, so i + 1 still names
        // the last vertex.
        const double fx = std::clamp((x - gx0_) / CELL, 0.0, static_cast<double>(gnx_) - 1e-6);
        const double fz = std::clamp((z - gz0_) / CELL, 0.0, static_cast<double>(gnz_) - 1e-6);
        const int i = static_cast<int>(fx), j = static_cast<int>(fz);
        const double tx = fx - i, tz = fz - j;
        const auto at = [&](int a, int b) { return heights_[static_cast<std::size_t>(b * (gnx_ + 1) + a)]; };
        const double h0 = at(i, j) + (at(i + 1, j) - at(i, j)) * tx;
        const double h1 = at(i, j + 1) + (at(i + 1, j + 1) - at(i, j + 1)) * tx;
        return h0 + (h1 - h0) * tz;
    }

    // Adds a trigger box with a drawn surface as its child. The box is 2 high and centred on zero,
    // so its top is at 1, the value of WATER_TOP; changing one means changing the other. The look
    // has its own size because the meshes passed in are scaled differently from the box.
    void waterVolume(const std::string& name, double x, double z, double sizeX, double sizeZ, const std::string& mesh,
                     const std::string& material, double lookX, double lookZ) {
        children_.push_back({{"name", name},
                             {"layer", 4},
                             {"position", vec(x, 0, z)},
                             {"components", Json::array({box(vec(sizeX, 2, sizeZ), true)})},
                             {"children", Json::array({meshLook("WaterSurface", mesh, material, vec(0, 0.6, 0), nullptr,
                                                                vec(lookX, 1, lookZ))})}});
        out_.triangles += 64;
    }

    void water() {
        const std::string m = LandscapeLook::materialFolder(d_.landscape);
        if (d_.landscape == Landscape::Pirate) {
            const auto& b = out_.bounds;
            // The sea spans the bounds plus the ground's margin on each side, so it reaches as far
            // as the land does.
            const double w = b[2] - b[0] + 2 * GROUND_MARGIN, l = b[3] - b[1] + 2 * GROUND_MARGIN;
            waterVolume("Sea", (b[0] + b[2]) / 2, (b[1] + b[3]) / 2, w, l, "Meshes/Levels/quad", m + "/Sea", w, l);
        }
        int n = 0;
        for (const Feature& f : terrain_->features()) {
            if (f.kind != ObjectKind::Lake) continue;
            // Numbers follow the lakes' order in the description, counted from 1.
            const std::string name = "Lake" + std::to_string(++n);
            if (d_.landscape == Landscape::Snow) {
                // A frozen lake: ice to fly over, no water.
                children_.push_back(meshLook("FrozenLake" + std::to_string(n), "Meshes/Levels/disc", m + "/Ice",
                                             vec(f.at.x, 0.15, f.at.z), nullptr, vec(f.radius, 1, f.radius)));
                // No water is added for lakes on the Pirate coast, where the sea already covers
                // the whole map.
                out_.triangles += 48;
            } else if (d_.landscape != Landscape::Pirate) {
                // The trigger is a square with sides of 1.5 radii, which reaches 0.75 of the
                // radius from the centre each way. flyBase() tests the same 0.75.
                waterVolume(name, f.at.x, f.at.z, f.radius * 1.5, f.radius * 1.5, "Meshes/Levels/disc", m + "/Water",
                            f.radius * 1.02, f.radius * 1.02);
            }
        }
    }

    // Where the flying height is measured from: the ground, or the top of the water.
    double flyBase(double x, double z) const {
        double base = groundAt(x, z);
        if (d_.landscape == Landscape::Pirate) base = std::max(base, WATER_TOP);
        for (const Feature& f : terrain_->features()) {
            if (f.kind == ObjectKind::Lake && d_.landscape != Landscape::Snow &&
                std::abs(x - f.at.x) < f.radius * 0.75 && std::abs(z - f.at.z) < f.radius * 0.75) {
                base = std::max(base, WATER_TOP);
            }
        }
        return base;
    }

    // Spreads each run's stars evenly along the racing line, both ends included, and records the
    // positions in out_.stars. A run with a count of zero adds nothing.
    void stars() {
        const double end = path_.length();
        int n = 0;
        for (std::size_t r = 0; r < d_.stars.size(); ++r) {
            const StarRun& run = d_.stars[r];
            const double from = run.from < 0 ? 120.0 : run.from;
            const double to = run.to < 0 ? end - 120.0 : run.to;
            for (int i = 0; i < run.count; ++i) {
                // A single star goes in the middle, which also avoids dividing by zero. With four
                // stars from 120 to 480 the step is 120, so they stand at 120, 240, 360 and 480.
                const double s = run.count == 1 ? (from + to) / 2 : from + (to - from) * i / (run.count - 1);
                Vec3 p = linePoint(s, run.height);
                // Only ground above zero lifts the star. Over a dip it stays at the level height,
                // so the line doesn't dive into hollows.
                p.y += std::max(0.0, flyBase(p.x, p.z));
                // The 30 units keep a star off the bounding walls. A wide weave or bounds set by
                // hand can push one out, and the build then stops instead of leaving a star nobody
                // can reach.
                if (!insideBounds(p.x, p.z, 30.0)) {
                    char what[128];
                    std::snprintf(what, sizeof what, "star %d at (%.0f, %.0f) lies outside the world bounds", i + 1, p.x, p.z);
                    fail("stars[" + std::to_string(r) + "]", what);
                }
                // Counts across all runs so that names and ids stay unique, while the error
                // message above counts within its own run.
                ++n;
                const std::string model = id("star" + std::to_string(n) + "Model");
                children_.push_back(
                    {{"name", "Star" + std::to_string(n)},
                     {"position", vec(p.x, p.y, p.z)},
                     {"components", Json::array({{{"type", "SphereCollider"}, {"fields", {{"radius", 8}, {"isTrigger", true}}}},
                                                 {{"type", "starScript"}, {"fields", {{"starModel", model}}}}})},
                     {"children", Json::array({{{"name", "Model"},
                                                {"id", model},
                                                {"children", Json::array({meshLook("StarLook", "Meshes/star", "Materials/TestCourse/Star",
                                                                                   vec(0, 0, 0), nullptr, vec(14, 14, 14))})}}})}});
                out_.stars.push_back(p);
                out_.triangles += 40;
            }
        }
    }

    // The racing line at flying height above land or water, with the same rule as the stars but no
    // extra height. Rings and most course objects are placed with it.
    Vec3 onLine(double s) const {
        Vec3 p = linePoint(s);
        p.y += std::max(0.0, flyBase(p.x, p.z));
        return p;
    }

    // Adds a boost ring at a course distance. The caller supplies a number not used before,
    // because rings come from two places.
    void ring(double s, int n) {
        const Vec3 p = onLine(s);
        children_.push_back({{"name", "BoostRing" + std::to_string(n)},
                             {"position", vec(p.x, p.y, p.z)},
                             {"rotation", vec(90, path_.yawAt(s), 0)},
                             {"components", Json::array({box(vec(44, 10, 60), true),
                                                         {{"type", "boostRing"},
                                                          {"fields", {{"forceTime", 0.5}, {"forcePerSecond", 5000}, {"allowedDeviationDegrees", 30}}}},
                                                         {{"type", "AudioSource"}, {"fields", {{"clip", "Sounds/boost"}, {"playOnAwake", false}}}}})},
                             {"children", Json::array({meshLook("RingLook", "Meshes/boost_ring", "Materials/TestCourse/Bright",
                                                                vec(0, 0, 0), nullptr, vec(19, 19, 19))})}});
        out_.triangles += 1152;
    }

    // Places the regular rings first and then the listed objects in order. It needs the ground
    // grid, since each object's height comes from onLine() or groundAt().
    void courseObjects() {
        int rings = 0;
        std::vector<std::pair<double, double>> taken;
        for (const CourseObject& o : d_.objects) {
            // Regular rings are kept out of tunnels and the stretch around them. A loop at 500
            // blocks everything between 440 and 670. Rings listed in the description aren't tested
            // against this.
            if (o.kind == ObjectKind::Loop || o.kind == ObjectKind::Curve) taken.push_back({o.at - 60, o.at + tunnelLength(o.kind) + 40});
        }
        const auto nearLoop = [&](double s) {
            for (const auto& [from, to] : taken) {
                if (s > from && s < to) return true;
            }
            return false;
        };
        // A spacing of zero turns the regular rings off; the loop below would never end with it.
        if (d_.ringEvery > 0) {
            for (double s = d_.ringFrom; s < path_.length() - 100.0; s += d_.ringEvery) {
                if (!nearLoop(s)) ring(s, ++rings);
            }
        }
        int count = 0;
        for (const CourseObject& o : d_.objects) {
            // Counts all objects, lakes and mesas included, so a suffix equals the position in the
            // list: a fan listed third is Fan3 even if it is the only fan.
            ++count;
            const double s = o.at;
            const Vec3 p = onLine(s);
            const double yaw = path_.yawAt(s);
            const std::string n = std::to_string(count);
            switch (o.kind) {
                case ObjectKind::Ring: ring(s, ++rings); break;
                case ObjectKind::SpeedZone: {
                    children_.push_back({{"name", "SpeedZone" + n},
                                         {"position", vec(p.x, p.y, p.z)},
                                         {"rotation", vec(90, yaw, 0)},
                                         {"components", Json::array({box(vec(44, 70, 60), true),
                                                                     {{"type", "SpeedzoneBehaviour"}, {"fields", {{"force", 120}, {"forceRotationY", 0}}}}})}});
                    // The pad is a sibling of the trigger, not a child, so it lies flat on the
                    // ground and doesn't take on the trigger's pitch or flying height.
                    children_.push_back(meshLook("SpeedZonePad" + n, "Meshes/speed_pad", "Materials/Levels/SpeedZone",
                                                 vec(p.x, groundAt(p.x, p.z) + 0.3, p.z), vec(0, yaw, 0), vec(20, 1, 17.5)));
                    out_.triangles += 36;
                    break;
                }
                case ObjectKind::Fan: {
                    // The propeller is an object of its own with an id, so the script can turn the
                    // blades while the housing stays still.
                    const std::string prop = id("propeller" + n);
                    children_.push_back(
                        {{"name", "Fan" + n},
                         {"position", vec(p.x, p.y, p.z)},
                         {"rotation", vec(0, yaw, 0)},
                         {"components", Json::array({box(vec(40, 60, 40), true),
                                                     {{"type", "FanBehaviour"}, {"fields", {{"force", 150}, {"propellerTransform", prop}}}}})},
                         {"children", Json::array({meshLook("Housing", "Meshes/fan_housing", "Materials/TestCourse/Prop", vec(0, -2, -24),
                                                            nullptr, vec(20, 20, 20)),
                                                   {{"name", "Propeller"},
                                                    {"id", prop},
                                                    {"position", vec(0, -2, -24)},
                                                    {"children", Json::array({meshLook("BladesLook", "Meshes/fan_blades", "Materials/TestCourse/Prop",
                                                                                       vec(0, 0, 0), nullptr, vec(20, 20, 20))})}}})}});
                    out_.triangles += 372;
                    break;
                }
                case ObjectKind::Saw: {
                    const std::string arm = id("sawArm" + n), blade = id("sawBlade" + n);
                    children_.push_back(
                        {{"name", "ObstacleRing" + n},
                         {"position", vec(p.x, p.y, p.z)},
                         {"rotation", vec(0, yaw, 0)},
                         {"components", Json::array({box(vec(40, 40, 10), true),
                                                     {{"type", "boostObstacleRing"},
                                                      {"fields", {{"forceTime", 0.5}, {"forcePerSecond", 4000}, {"allowedDeviationDegrees", 30},
                                                                  {"sawBladeArm", arm}, {"sawBlade", blade}, {"moveDistance", 0.5},
                                                                  {"moveSpeed", 1.5}}}},
                                                     {{"type", "AudioSource"}, {"fields", {{"clip", "Sounds/boost"}, {"playOnAwake", false}}}}})},
                         {"children",
                          Json::array({meshLook("FrameLook", "Meshes/obstacle_ring", "Materials/TestCourse/Bright", vec(0, 0, 0), nullptr,
                                                vec(26, 26, 26)),
                                       {{"name", "Saw"},
                                        {"scale", vec(26, 26, 26)},
                                        {"children",
                                         Json::array({{{"name", "SawArm"},
                                                       {"id", arm},
                                                       {"components", Json::array({{{"type", "MeshFilter"}, {"fields", {{"mesh", "Meshes/saw_arm"}}}},
                                                                                   {{"type", "MeshRenderer"}, {"fields", {{"material", "Materials/TestCourse/Prop"}}}}})},
                                                       {"children", Json::array({{{"name", "SawBlade"},
                                                                                  {"id", blade},
                                                                                  {"components", Json::array({{{"type", "MeshFilter"}, {"fields", {{"mesh", "Meshes/saw_blade"}}}},
                                                                                                              {{"type", "MeshRenderer"}, {"fields", {{"material", "Materials/TestCourse/Prop"}}}}})}}})}}})}}})}});
                    out_.triangles += 1400;
                    break;
                }
                case ObjectKind::Loop: {
                    const std::string target = id("loopTarget" + n), walls = id("loopWalls" + n);
                    Json points = Json::array();
                    // The ride as right, up and forward offsets from the entry. The middle part is
                    // a circle of radius 30 centred 30 up and 60 ahead, in steps of 30 degrees:
                    // one step past the bottom is 30 - 30 cos 30 = 4.019 up and 60 + 15 = 75
                    // ahead. The ends are straight runs in and out.
                    const double pts[][3] = {{0, 0, 0},      {0, 0, 30},      {0, 4.019, 75},  {0, 15, 85.981}, {0, 30, 90},     {0, 45, 85.981},
                                             {0, 55.981, 75}, {0, 60, 60},     {0, 55.981, 45}, {0, 45, 34.019}, {0, 30, 30},     {0, 15, 34.019},
                                             {0, 4.019, 45},  {0, 0, 60},      {0, 0, 100},     {0, 0, 130}};
                    for (const auto& q : pts) points.push_back(vec(q[0], q[1], q[2]));
                    children_.push_back(
                        {{"name", "LoopTunnel" + n},
                         {"position", vec(p.x, p.y, p.z)},
                         {"rotation", vec(0, yaw, 0)},
                         {"children",
                          Json::array({{{"name", "LoopTunnelEntry"},
                                        {"tag", "tunnelEntry"},
                                        {"components", Json::array({box(vec(40, 60, 20), true),
                                                                    {{"type", "TunnelEntry"},
                                                                     {"fields", {{"type", "Loop"}, {"targetAnimation", target}, {"targetObject", target},
                                                                                 {"tunnelColliderObject", walls}, {"exitBoostMultiplier", 40}}}}})},
                                        {"children", Json::array({{{"name", "Target"},
                                                                   {"id", target},
                                                                   {"components", Json::array({{{"type", "TunnelTargetPath"},
                                                                                                {"fields", {{"points", points}, {"duration", 2.0}}}}})}}})}},
                                       {{"name", "Walls"}, {"id", walls}, {"position", vec(0, 0, 45)}, {"components", Json::array({box(vec(60, 80, 10), false)})}},
                                       meshLook("LoopLook", "Meshes/tunnel_loop", "Materials/TestCourse/Tunnel", vec(0, 0, 60), nullptr,
                                                vec(7.5, 7.5, 7.5))})}});
                    out_.triangles += 3640;
                    break;
                }
                case ObjectKind::Curve: {
                    const std::string target = id("curveTarget" + n), walls = id("curveWalls" + n);
                    Json points = Json::array();
                    // Offsets from the entry as above: out to 60 on the right, along, and back to
                    // the course line by 190. The last point at 270 is the length tunnelLength()
                    // reports.
                    const double pts[][3] = {{0, 0, 0},   {0, 0, 30},   {30, 0, 60}, {60, 0, 90},  {60, 0, 130},
                                             {30, 0, 160}, {0, 0, 190}, {0, 0, 230},  {0, 0, 270}};
                    for (const auto& q : pts) points.push_back(vec(q[0], q[1], q[2]));
                    // The tube: in, across to the right, along, back and out on the same line.
                    const double tubes[][5] = {{0, 0, 0, 0, 8.5},        {-2.828, 27.172, 45, 0, 23.213}, {60, 86, 0, 0, 12},
                                               {62.828, 127.172, -45, 0, 23.213}, {0, 186, 0, 0, 21}};
                    Json children = Json::array(
                        {{{"name", "PowerCurveEntry"},
                          {"tag", "tunnelEntry"},
                          {"components", Json::array({box(vec(40, 60, 20), true),
                                                      {{"type", "TunnelEntry"},
                                                       {"fields", {{"type", "PowerCurve"}, {"targetAnimation", target}, {"targetObject", target},
                                                                   {"tunnelColliderObject", walls}, {"exitBoostMultiplier", 40}}}}})},
                          {"children", Json::array({{{"name", "Target"},
                                                     {"id", target},
                                                     {"components", Json::array({{{"type", "TunnelTargetPath"},
                                                                                  {"fields", {{"points", points}, {"duration", 1.8}}}}})}}})}},
                         {{"name", "Walls"}, {"id", walls}, {"position", vec(0, 0, 45)}, {"components", Json::array({box(vec(60, 80, 10), false)})}}});
                    int k = 0;
                    for (const auto& t : tubes) {
                        children.push_back(meshLook("TubeLook" + std::to_string(++k), "Meshes/tunnel_straight", "Materials/TestCourse/Tunnel",
                                                    vec(t[0], 0, t[1]), vec(0, t[2], 0), vec(9, 9, t[4])));
                    }
                    children_.push_back({{"name", "PowerCurve" + n}, {"position", vec(p.x, p.y, p.z)}, {"rotation", vec(0, yaw, 0)}, {"children", children}});
                    out_.triangles += 5 * 504;
                    break;
                }
                case ObjectKind::Banner: {
                    const std::string banner = id("banner" + n);
                    // Without a text of its own the banner still shows something.
                    const std::string text = o.text.empty() ? "FLY!" : o.text;
                    children_.push_back(
                        {{"name", "BannerTrigger" + n},
                         {"position", vec(p.x, p.y, p.z)},
                         {"rotation", vec(0, yaw, 0)},
                         {"components", Json::array({box(vec(40, 60, 10), true),
                                                     {{"type", "ScaleDownTrigger"},
                                                      {"fields", {{"targetObject", banner}, {"speed", 2}, {"deactivateTargetWhenDone", true}}}}})},
                         {"children",
                          Json::array({{{"name", "Banner"},
                                        {"id", banner},
                                        {"position", vec(0, 30, 0)},
                                        {"scale", vec(10, 4, 1)},
                                        {"children", Json::array({{{"name", "BannerText"},
                                                                   {"position", vec(0, 0.1, -0.3)},
                                                                   {"scale", vec(0.1, 0.25, 1)},
                                                                   {"components", Json::array({{{"type", "Text3D"},
                                                                                                {"fields", {{"text", text}, {"fontSize", 64}, {"fontStyle", "Bold"},
                                                                                                            {"characterSize", 0.4}, {"anchor", "MiddleCenter"},
                                                                                                            {"alignment", "Center"},
                                                                                                            {"color", Json::array({0.1, 0.35, 0.75, 1})}}}}})}},
                                                                  meshLook("BannerSheet", "Meshes/Levels/banner", "Materials/TestCourse/Banner",
                                                                           vec(0, 0, 0), nullptr, vec(3, 3, 1))})}},
                                       meshLook("BannerPost", "Meshes/post", "Materials/TestCourse/Prop", vec(-17, -p.y, 0), nullptr, vec(5, 38, 5)),
                                       meshLook("BannerPost", "Meshes/post", "Materials/TestCourse/Prop", vec(17, -p.y, 0), nullptr, vec(5, 38, 5))})}});
                    out_.triangles += 500;
                    break;
                }
                case ObjectKind::Wheel: {
                    // The wheel stands at its own side offset from the centre line instead of on
                    // the racing line, and its height is taken from the ground there.
                    const Vec2 w = path_.offsetPoint(s, o.side);
                    const double gy = groundAt(w.x, w.z);
                    children_.push_back({{"name", "FerrisWheel" + n},
                                         {"position", vec(w.x, gy, w.z)},
                                         {"rotation", vec(0, yaw, 0)},
                                         {"children", Json::array({meshLook("Wheel", "Meshes/obstacle_ring", "Materials/TestCourse/Bright", vec(0, 62, 0),
                                                                            nullptr, vec(48, 48, 48)),
                                                                   meshLook("Hub", "Meshes/boost_ring", "Materials/TestCourse/Bright", vec(0, 62, 0),
                                                                            vec(90, 0, 0), vec(8, 8, 8)),
                                                                   meshLook("LegLeft", "Meshes/post", "Materials/TestCourse/Prop", vec(-8, 0, 0),
                                                                            vec(0, 0, -12), vec(5, 42, 5)),
                                                                   meshLook("LegRight", "Meshes/post", "Materials/TestCourse/Prop", vec(8, 0, 0),
                                                                            vec(0, 0, 12), vec(5, 42, 5))})}});
                    // Flying through the wheel, low inside its rim at the flying height, earns the trophy.
                    children_.push_back({{"name", "FerrisWheelTrophy" + n},
                                         {"position", vec(w.x, gy + 28, w.z)},
                                         {"rotation", vec(0, yaw, 0)},
                                         {"components", Json::array({box(vec(50, 26, 20), true), {{"type", "TrophyTrigger"}, {"fields", {{"trophy", "FerrisWheel"}}}}})}});
                    out_.triangles += 1800;
                    break;
                }
                // These were turned into terrain and water already, so nothing is added here. With
                // no default label, a compiler that checks switches can point out a newly added
                // kind.
                case ObjectKind::Lake:
                case ObjectKind::Island:
                case ObjectKind::Mesa: break;
            }
        }
    }

    // Closes the level with four walls and a ceiling of trigger boxes that lie outside the bounds
    // and touch them.
    void worldBounds() {
        const auto& b = out_.bounds;
        const double cx = (b[0] + b[2]) / 2, cz = (b[1] + b[3]) / 2;
        const double w = b[2] - b[0], l = b[3] - b[1];
        const auto bound = [&](const std::string& name, double x, double y, double z, double sx, double sy, double sz) {
            children_.push_back({{"name", name},
                                 {"position", vec(x, y, z)},
                                 {"components", Json::array({box(vec(sx, sy, sz), true), {{"type", "WorldBound"}}})}});
        };
        // Each wall is 200 thick and centred 100 outside, so its inner face lies on the bound. The
        // extra 400 in length covers the corners. The walls run from -200 to 500 in height, and
        // the sky box begins at 460, so no gap is left between them.
        bound("BoundLeft", b[0] - 100, 150, cz, 200, 700, l + 400);
        bound("BoundRight", b[2] + 100, 150, cz, 200, 700, l + 400);
        bound("BoundBehind", cx, 150, b[1] - 100, w + 400, 700, 200);
        bound("BoundFar", cx, 150, b[3] + 100, w + 400, 700, 200);
        bound("BoundSky", cx, 560, cz, w + 400, 200, l + 400);
    }

    // Weighted choice that returns an index, as a double the caller casts. It walks through the
    // list taking weights off the drawn number: with weights 3 and 1 and a draw of 3.5, the first
    // leaves 0.5 and the second goes below zero, so index 1 is picked. The list must not be empty.
    double pick(const std::vector<SceneryKind>& kinds) {
        double total = 0;
        for (const auto& k : kinds) total += k.weight;
        double r = rng_.range(0, total);
        for (std::size_t i = 0; i < kinds.size(); ++i) {
            r -= kinds[i].weight;
            if (r <= 0) return static_cast<double>(i);
        }
        // Reached only if rounding leaves a sliver above zero after the last weight.
        return static_cast<double>(kinds.size() - 1);
    }

    // Tests the lake's round outline plus a margin, unlike flyBase() with its square. Frozen lakes
    // count too, so props stay off the ice.
    bool inLake(double x, double z, double margin) const {
        for (const Feature& f : terrain_->features()) {
            if (f.kind == ObjectKind::Lake && std::hypot(x - f.at.x, z - f.at.z) < f.radius + margin) return true;
        }
        return false;
    }

    // Scatters props at random by drawing a spot and dropping it if a rule forbids it. Rejected
    // spots have used up random numbers as well, so changing any test moves all props after it.
    void scenery() {
        Json group = Json::array();
        const auto& b = out_.bounds;
        // Props go at most 0.6 of the margin beyond the bounds, so the strip along the mesh's edge
        // stays bare.
        const double x0 = b[0] - GROUND_MARGIN * 0.6, x1 = b[2] + GROUND_MARGIN * 0.6;
        const double z0 = b[1] - GROUND_MARGIN * 0.6, z1 = b[3] + GROUND_MARGIN * 0.6;
        const double area = (x1 - x0) * (z1 - z0);
        // The density is props per 26000 square units, capped at 90. A density of 1 on 1300000
        // square units asks for 50.
        const int wanted = std::min(90, static_cast<int>(d_.scenery * area / 26000.0));
        int placed = 0;
        // Eight tries per wanted prop keep the loop finite when little ground is allowed; the
        // level then simply gets fewer props.
        for (int tries = 0; tries < wanted * 8 && placed < wanted; ++tries) {
            double x = rng_.range(x0, x1), z = rng_.range(z0, z1);
            if (rng_.uniform() < 0.7) {
                // Most of it lines the lane, where the player sees it go by.
                const double s = rng_.range(0.0, path_.length());
                // Either side of the course, between 50 and 370 units beyond the corridor.
                const double side = (rng_.uniform() < 0.5 ? -1.0 : 1.0) * (d_.corridor + 50.0 + rng_.range(0.0, 320.0));
                const Vec2 p = path_.offsetPoint(s, side);
                x = p.x;
                z = p.z;
            }
            // Measured again for the final spot, because on a winding course a point beside one
            // leg can lie in the lane of another.
            const double d = path_.distanceTo({x, z});
            if (d < d_.corridor + 45) continue;
            if (inLake(x, z, 25)) continue;
            const double y = groundAt(x, z);
            // Keeps props out of the sea and off the low beach.
            if (d_.landscape == Landscape::Pirate && y < 3.0) continue;
            // Thins props out on the mesas: only about one in five spots above 20 is kept.
            if (d_.landscape == Landscape::Western && y > 20.0 && rng_.uniform() < 0.8) continue;
            const SceneryKind& k = look_.scenery[static_cast<std::size_t>(pick(look_.scenery))];
            const double s = rng_.range(k.minScale, k.maxScale);
            // Sunk by 0.5 so that the base doesn't show a gap on sloping ground.
            group.push_back(meshLook("Prop" + std::to_string(++placed), k.mesh, k.material, vec(x, y - 0.5, z),
                                     vec(0, rng_.range(0, 360), 0), vec(s, s, s)));
            out_.triangles += 300;
        }
        landscapeDecor(group);
        children_.push_back({{"name", "Scenery"}, {"children", group}});
    }

    // Adds what belongs to the landscape as a whole to the same group. It goes on with the random
    // sequence where the props left off, so the number of tries made there affects what is placed
    // here.
    void landscapeDecor(Json& group) {
        const auto& b = out_.bounds;
        // Night is read from the sky itself: a top colour with very little blue counts as night
        // and gets no clouds.
        const bool night = look_.skyTop[2] < 0.2;
        if (!night) {
            for (int i = 0; i < 6; ++i) {
                const double x = rng_.range(b[0], b[2]), z = rng_.range(b[1], b[3]);
                const double s = rng_.range(14, 26);
                // Between 180 and 300 high, clear of the sky bound that starts at 460. The smaller
                // vertical scale flattens them.
                group.push_back(meshLook("Cloud" + std::to_string(i + 1), "Meshes/cloud", "Materials/TestCourse/Cloud",
                                         vec(x, rng_.range(180, 300), z), vec(0, rng_.range(0, 360), 0), vec(s, s * 0.6, s)));
                out_.triangles += 480;
            }
        }
        if (d_.landscape == Landscape::Western) {
            // A railway across the desert floor, left where it would cross the flying lane.
            const double x = rng_.uniform() < 0.5 ? b[0] + 60 : b[2] - 60;
            int n = 0;
            // Drawn as one mesh a material: the sleepers and rails never move.
            Json railway = Json::array();
            for (double z = b[1] - 300; z < b[3] + 300; z += 14) {
                const double y = groundAt(x, z);
                // A sleeper is also left out where the ground is higher than 6, so the track
                // breaks off at a mesa instead of climbing it.
                if (y > 6 || path_.distanceTo({x, z}) < d_.corridor + 30) continue;
                railway.push_back(meshLook("Sleeper" + std::to_string(++n), "Meshes/plank", "Materials/Levels/Western/Planks",
                                         vec(x, y + 0.2, z), nullptr, vec(6, 4, 4)));
                out_.triangles += 36;
                // Counts sleepers laid, not steps taken, so after a gap the rails go on from the
                // next third sleeper. Each pair sits 3.5 to the left and right and is centred half
                // a step ahead.
                if (n % 3 == 0) {
                    for (int side = -1; side <= 1; side += 2) {
                        railway.push_back(meshLook("Rail" + std::to_string(n) + (side < 0 ? "L" : "R"), "Meshes/plank",
                                                 "Materials/Levels/Western/Rail", vec(x + side * 3.5, y + 0.9, z + 7), vec(0, 90, 0),
                                                 vec(21.5, 3, 0.8)));
                        out_.triangles += 72;
                    }
                }
            }
            group.push_back({{"name", "Railway"},
                             {"components", Json::array({{{"type", "StaticBatch"}}})},
                             {"children", std::move(railway)}});
        }
        if (d_.landscape == Landscape::Pirate) {
            int ships = 0;
            for (int tries = 0; tries < 60 && ships < 3; ++tries) {
                const double x = rng_.range(b[0], b[2]), z = rng_.range(b[1], b[3]);
                // A ship needs ground at -4 or lower and 80 units of distance from the lane. If 60
                // tries don't find three such places, there are fewer ships.
                if (groundAt(x, z) > -4 || path_.distanceTo({x, z}) < d_.corridor + 80) continue;
                ++ships;
                const double yaw = rng_.range(0, 360);
                const std::string n = std::to_string(ships);
                group.push_back({{"name", "Ship" + n},
                                 {"position", vec(x, 0, z)},
                                 {"rotation", vec(0, yaw, 0)},
                                 {"children", Json::array({meshLook("Hull", "Meshes/pier", "Materials/Levels/Pirate/Planks", vec(0, -4, 0), nullptr,
                                                                    vec(9, 6, 14)),
                                                           meshLook("Mast", "Meshes/post", "Materials/TestCourse/Prop", vec(0, 2, 4), nullptr,
                                                                    vec(3, 28, 3)),
                                                           meshLook("Sail", "Meshes/Levels/banner", "Materials/Levels/Pirate/Sail", vec(0, 26, 4.5),
                                                                    nullptr, vec(14, 16, 1))})}});
                out_.triangles += 700;
            }
            int piers = 0;
            for (int tries = 0; tries < 200 && piers < 6; ++tries) {
                const double x = rng_.range(b[0], b[2]), z = rng_.range(b[1], b[3]);
                const double y = groundAt(x, z);
                // Ground between -3 and 1 is the shoreline, where a pier belongs. The height
                // written below is fixed at -1, so all piers are level with the sea whatever the
                // ground does.
                if (y < -3 || y > 1 || path_.distanceTo({x, z}) < d_.corridor + 40) continue;
                ++piers;
                group.push_back(meshLook("Pier" + std::to_string(piers), "Meshes/pier", "Materials/Levels/Pirate/Planks",
                                         vec(x, -1, z), vec(0, rng_.range(0, 360), 0), vec(7, 3, 7)));
                out_.triangles += 412;
            }
        }
    }

    const LevelDescription& d_;
    // Terrain refers to this member and to look_, so a Builder must stay where it is once terrain_
    // has been created. Both are declared before terrain_ and therefore outlive it.
    CoursePath path_;
    LandscapeLook look_;
    Rng rng_;
    std::unique_ptr<Terrain> terrain_;
    BuiltLevel out_;
    // The list of scene objects being collected; build() moves it into the root at the end.
    Json children_;
    std::string ids_;
    // Vertex heights in rows along x, with the grid's corner and cell counts below. Filled once by
    // ground() and only read after that.
    std::vector<double> heights_;
    double gx0_ = 0, gz0_ = 0;
    int gnx_ = 0, gnz_ = 0;
};

}  // namespace

// Sideways shift of the racing line at a course distance: the sum of the weaves of the star runs
// near it, or 0 where there are none. With weave 20, wave 400, phase 0 and a start at 120, the
// shift at 220 is a quarter wave in, so the full 20. The wave length must not be zero when there
// is a weave.
double LevelBuilder::racingOffset(const LevelDescription& d, const CoursePath& path, double s) {
    const double end = path.length();
    double o = 0.0;
    for (const StarRun& run : d.stars) {
        const double from = run.from < 0 ? 120.0 : run.from;
        const double to = run.to < 0 ? end - 120.0 : run.to;
        // Beyond 150 units from the run the fade below is zero anyway, so such runs are skipped
        // early, as are runs without a weave.
        if (run.weave <= 0 || s < from - 150 || s > to + 150) continue;
        // The swing fades in before the run and out after it, so runs join without a kink.
        const double taper = smoothstep(from - 150, from, s) * smoothstep(to + 150, to, s);
        // Added rather than assigned, so where the fades of two runs overlap their swings blend.
        // The phase is given in degrees and sets where in the swing the run's first star sits.
        o += run.weave * taper * std::sin(2 * PI * (s - from) / run.wave + run.phase * DEG);
    }
    return o;
}

// Uses a fresh Builder for each call, so no state passes from one level to the next. The
// description only has to live as long as this call.
BuiltLevel LevelBuilder::build(const LevelDescription& description, bool night) {
    return Builder(description, night).build();
}

}  // namespace levelgen
