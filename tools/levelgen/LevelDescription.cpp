/*
 * Turns the JSON text of one level description into a checked LevelDescription, or stops at a
 * broken rule with an exception. parse() walks the document section by section and pulls fields
 * out through a Reader, which tests presence, type and range and words the errors. Rules that span
 * several fields, such as a leg being either straight or a turn, are checked in parse() itself.
 * The Reader has to learn the level's name early, since later messages carry it.
 */
#include "LevelDescription.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <set>

namespace levelgen {

using nlohmann::json;

// The names match the spellings parse() accepts for "landscape", so the two lists have to change
// together.
std::string landscapeName(Landscape landscape) {
    switch (landscape) {
        case Landscape::Leisure: return "leisure";
        case Landscape::Western: return "western";
        case Landscape::Pirate: return "pirate";
        case Landscape::Snow: return "snow";
    }
    // Reached only by a value outside the four enumerators. With no default label in the switch,
    // compilers can warn when a new landscape is left out.
    return "leisure";
}

// Adds up the runs' counts, so it is 0 when there are no runs. parse() uses it to cap the whole
// level, not just each run.
int LevelDescription::starCount() const {
    int n = 0;
    for (const StarRun& run : stars) n += run.count;
    return n;
}

namespace {

// The tightest turn worth building: the disc turns about 48 degrees a second at full steer,
// which at a cruising speed of 130 is a circle of about 155 units.
constexpr double MIN_TURN_RADIUS = 220.0;

// Carries the file and level names so that a check needs to pass only the place within the
// document.
class Reader {
public:
    Reader(std::string source, std::string level) : source_(std::move(source)), level_(std::move(level)) {}

    // Always throws. Being noreturn lets callers such as kindOf() end on it without a return
    // value, and code after a failed check can rely on that check having held.
    [[noreturn]] void fail(const std::string& place, const std::string& what) const {
        throw LevelDescriptionError(source_ + ": level " + (level_.empty() ? "?" : level_) + ": " + place + ": " + what);
    }
    void setLevel(const std::string& level) { level_ = level; }

    // Catches misspelt optional fields, which would otherwise silently fall back to their
    // defaults. It also rejects non-objects, so parse() calls it on each leg, run and object
    // before reading fields from it.
    void onlyKeys(const json& object, const std::string& place, const std::set<std::string>& allowed) const {
        if (!object.is_object()) fail(place, "expected an object");
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (!allowed.count(it.key())) fail(place.empty() ? it.key() : place + "." + it.key(), "unknown field");
        }
    }

    // The limits are inclusive and apply only to a value that is present. A fallback is returned
    // unchecked, so it may lie outside the range: a star run's "from" allows 0 to 100000 yet falls
    // back to -1, a marker no file can write itself. An explicit null counts as present and fails
    // as not a number.
    double number(const json& object, const std::string& key, const std::string& place, double lo, double hi,
                  std::optional<double> fallback = std::nullopt) const {
        const std::string where = place.empty() ? key : place + "." + key;
        if (!object.contains(key)) {
            if (fallback) return *fallback;
            fail(where, "missing");
        }
        const json& v = object.at(key);
        if (!v.is_number()) fail(where, "expected a number");
        const double d = v.get<double>();
        if (!std::isfinite(d) || d < lo || d > hi) {
            fail(where, std::to_string(d) + " is outside " + std::to_string(lo) + ".." + std::to_string(hi));
        }
        return d;
    }

    // Without a fallback the field is required. An empty string that is present is accepted as it
    // is.
    std::string text(const json& object, const std::string& key, const std::string& place,
                     std::optional<std::string> fallback = std::nullopt) const {
        const std::string where = place.empty() ? key : place + "." + key;
        if (!object.contains(key)) {
            if (fallback) return *fallback;
            fail(where, "missing");
        }
        const json& v = object.at(key);
        if (!v.is_string()) fail(where, "expected a string");
        return v.get<std::string>();
    }

private:
    std::string source_;
    std::string level_;
};

// Matching is exact and case-sensitive. A new kind needs a row in the table and a mention in the
// message below.
ObjectKind kindOf(const Reader& r, const std::string& name, const std::string& place) {
    static const std::pair<const char*, ObjectKind> kinds[] = {
        {"ring", ObjectKind::Ring},   {"speedzone", ObjectKind::SpeedZone}, {"fan", ObjectKind::Fan},
        {"saw", ObjectKind::Saw},     {"loop", ObjectKind::Loop},           {"curve", ObjectKind::Curve},           {"banner", ObjectKind::Banner},
        {"lake", ObjectKind::Lake},   {"island", ObjectKind::Island},       {"mesa", ObjectKind::Mesa},
        {"wheel", ObjectKind::Wheel},
    };
    for (const auto& [n, k] : kinds) {
        if (name == n) return k;
    }
    r.fail(place, "unknown object type '" + name +
                      "' (expected ring, speedzone, fan, saw, loop, curve, banner, lake, island, mesa or wheel)");
}

}  // namespace

// Checking stops at the first failure, so one call reports one problem. Course distances are held
// to fixed ranges here, not compared with the length of the course.
LevelDescription LevelDescription::parse(const std::string& text, const std::string& source) {
    Reader r(source, "");
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::parse_error& e) {
        r.fail("file", std::string("not valid JSON: ") + e.what());
    }
    if (!doc.is_object()) r.fail("file", "expected an object");

    LevelDescription d;
    d.source = source;
    d.scene = r.text(doc, "scene", "");
    d.root = r.text(doc, "root", "");
    // name() joins scene and root, so both must be read first. Failures before this point show the
    // level as "?".
    r.setLevel(d.name());
    r.onlyKeys(doc, "", {"scene", "root", "landscape", "seed", "course", "stars", "ringEvery", "ringFrom", "objects",
                         "scenery", "corridor", "bounds"});

    const std::string landscape = r.text(doc, "landscape", "");
    if (landscape == "leisure") d.landscape = Landscape::Leisure;
    else if (landscape == "western") d.landscape = Landscape::Western;
    else if (landscape == "pirate") d.landscape = Landscape::Pirate;
    else if (landscape == "snow") d.landscape = Landscape::Snow;
    else r.fail("landscape", "unknown landscape '" + landscape + "' (expected leisure, western, pirate or snow)");

    // The upper limit is the largest 32-bit unsigned value, which keeps the cast in range.
    d.seed = static_cast<unsigned>(r.number(doc, "seed", "", 0, 4294967295.0, 1.0));
    d.ringEvery = r.number(doc, "ringEvery", "", 0, 2000, 0.0);
    // Zero passes because it means no regular rings; 45 is rejected and 60 is accepted.
    if (d.ringEvery > 0 && d.ringEvery < 60) r.fail("ringEvery", "rings closer than 60 units overlap");
    d.ringFrom = r.number(doc, "ringFrom", "", 0, 100000, 200.0);
    d.scenery = r.number(doc, "scenery", "", 0, 4, 1.0);
    d.corridor = r.number(doc, "corridor", "", 40, 400, 90.0);

    // contains() comes first because operator[] on a non-const json object would insert a missing
    // key as null.
    if (!doc.contains("course") || !doc["course"].is_array() || doc["course"].empty()) {
        r.fail("course", "expected a list of legs");
    }
    for (std::size_t i = 0; i < doc["course"].size(); ++i) {
        const json& leg = doc["course"][i];
        const std::string place = "course[" + std::to_string(i) + "]";
        r.onlyKeys(leg, place, {"straight", "left", "right", "radius"});
        CourseLeg l;
        if (leg.contains("straight")) {
            if (leg.contains("left") || leg.contains("right") || leg.contains("radius")) {
                r.fail(place, "a leg is either straight or a turn");
            }
            l.length = r.number(leg, "straight", place, 1, 20000);
        } else if (leg.contains("left") || leg.contains("right")) {
            if (leg.contains("left") && leg.contains("right")) r.fail(place, "a turn goes left or right, not both");
            const bool left = leg.contains("left");
            const double deg = r.number(leg, left ? "left" : "right", place, 1, 180);
            // Left turns are stored as negative: "left": 90 becomes -90. The minimum of 1 degree
            // keeps the value non-zero, which is how isTurn() tells a turn from a straight leg.
            l.degrees = left ? -deg : deg;
            l.radius = r.number(leg, "radius", place, 1, 20000, 500.0);
            // Checked apart from the range above so that the message can give the reason: a radius
            // of 150 passes the 1 to 20000 range but fails here against 220.
            if (l.radius < MIN_TURN_RADIUS) {
                r.fail(place + ".radius", "a turn of radius " + std::to_string(static_cast<int>(l.radius)) +
                                              " is tighter than the disc can fly (at least " +
                                              std::to_string(static_cast<int>(MIN_TURN_RADIUS)) + ")");
            }
        } else {
            r.fail(place, "expected 'straight', 'left' or 'right'");
        }
        d.course.push_back(l);
    }

    // Unlike the course, the list of stars may be empty, but it must be there.
    if (!doc.contains("stars") || !doc["stars"].is_array()) r.fail("stars", "expected a list of star runs");
    for (std::size_t i = 0; i < doc["stars"].size(); ++i) {
        const json& run = doc["stars"][i];
        const std::string place = "stars[" + std::to_string(i) + "]";
        r.onlyKeys(run, place, {"count", "from", "to", "weave", "wave", "phase", "height"});
        StarRun s;
        // Read as a double so that a fraction can be refused: 12.5 fails instead of being cut to
        // 12 by the cast.
        const double count = r.number(run, "count", place, 1, 200);
        if (count != std::floor(count)) r.fail(place + ".count", "expected a whole number");
        s.count = static_cast<int>(count);
        s.from = r.number(run, "from", place, 0, 100000, -1.0);
        s.to = r.number(run, "to", place, 0, 100000, -1.0);
        // Compared only when both ends are given, since -1 stands for a default end. Equal ends
        // are allowed.
        if (s.from >= 0 && s.to >= 0 && s.to < s.from) r.fail(place, "'to' comes before 'from'");
        s.weave = r.number(run, "weave", place, 0, 300, 0.0);
        s.wave = r.number(run, "wave", place, 100, 10000, 800.0);
        s.phase = r.number(run, "phase", place, -360, 360, 0.0);
        s.height = r.number(run, "height", place, -10, 40, 0.0);
        d.stars.push_back(s);
    }
    // Each run may hold 200 stars by itself, so the total needs its own check: two runs of 150
    // pass singly but fail together.
    if (d.starCount() > 200) r.fail("stars", "more than 200 stars");

    if (doc.contains("objects")) {
        if (!doc["objects"].is_array()) r.fail("objects", "expected a list");
        for (std::size_t i = 0; i < doc["objects"].size(); ++i) {
            const json& o = doc["objects"][i];
            const std::string place = "objects[" + std::to_string(i) + "]";
            r.onlyKeys(o, place, {"type", "at", "side", "size", "text"});
            CourseObject c;
            c.kind = kindOf(r, r.text(o, "type", place), place + ".type");
            c.at = r.number(o, "at", place, 0, 100000);
            c.side = r.number(o, "side", place, -3000, 3000, 0.0);
            c.size = r.number(o, "size", place, 0, 2000, 0.0);
            // The empty fallback makes the text optional for every kind, banners included.
            c.text = r.text(o, "text", place, std::string());
            if (c.text.size() > 24) r.fail(place + ".text", "longer than 24 characters");
            d.objects.push_back(c);
        }
    }

    if (doc.contains("bounds")) {
        const json& b = doc["bounds"];
        if (!b.is_array() || b.size() != 4) r.fail("bounds", "expected [minX, minZ, maxX, maxZ]");
        std::vector<double> v;
        for (std::size_t i = 0; i < 4; ++i) {
            if (!b[i].is_number()) r.fail("bounds[" + std::to_string(i) + "]", "expected a number");
            v.push_back(b[i].get<double>());
        }
        // The differences are maxX - minX and maxZ - minZ. Swapped corners give a negative
        // difference and are refused too: [100, 0, -100, 400] has a width of -200.
        if (v[2] - v[0] < 200 || v[3] - v[1] < 200) r.fail("bounds", "the world must be at least 200 by 200");
        d.bounds = v;
    }
    return d;
}

}  // namespace levelgen
