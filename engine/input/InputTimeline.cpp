/*
 * Converts input timelines between JSON text and InputEvent lists. Loading reads a size-limited
 * regular file and hands its text to parse, where a Reader checks each node and stores the first
 * fault, with its position, in the caller's DataError. One table of actions drives name lookup,
 * key checking and the names written back out. Writing goes the other way: save streams what
 * toJson builds, using the same keys the Reader accepts.
 */
#include "engine/input/InputTimeline.h"

#include "engine/DataFile.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>

namespace engine {

namespace {

// Highest finger index a script may name, so fingers run from 0 to 9.
constexpr int MAX_FINGER = 9;

// The keys one action takes besides "frame", "time" and "action". A new key also needs a branch in
// the value loop of Reader::event and a line in toJson.
struct ActionSpec {
    InputEvent::Action action;
    const char* name;
    std::vector<const char*> required;
    std::vector<const char*> optional;
};

// Built on first use and kept for the rest of the run, so pointers to its entries and their names
// stay valid. The order here is the order in which error messages list the actions.
const std::vector<ActionSpec>& actions() {
    static const std::vector<ActionSpec> specs = {
        {InputEvent::Action::Down, "down", {"finger", "position"}, {}},
        {InputEvent::Action::Move, "move", {"finger", "position"}, {}},
        {InputEvent::Action::Up, "up", {"finger", "position"}, {}},
        {InputEvent::Action::Cancel, "cancel", {"finger"}, {}},
        {InputEvent::Action::Swipe, "swipe", {"finger", "from", "to", "frames"}, {}},
        {InputEvent::Action::Tilt, "tilt", {"acceleration"}, {}},
        {InputEvent::Action::Back, "back", {}, {}},
        {InputEvent::Action::Orientation, "orientation", {"orientation"}, {}},
        {InputEvent::Action::Screen, "screen", {"size"}, {}},
    };
    return specs;
}

std::string actionList() {
    std::string names;
    for (const ActionSpec& s : actions()) names += (names.empty() ? "" : ", ") + std::string(s.name);
    return names;
}

// Checks JSON nodes and copies their values out. Its methods return false once a fault is stored,
// so callers just pass the false on. Outputs may be partly written by then and must be dropped. It
// holds references, so the file and the error must outlive it.
class Reader {
public:
    Reader(const DataFile& file, DataError& error) : file_(file), error_(error) {}

    // Returns false so that a check can report and leave in one statement.
    bool fail(std::size_t offset, std::string what) {
        error_ = file_.errorAt(offset, std::move(what));
        return false;
    }

    bool number(const JsonNode& node, const std::string& key, double& out) {
        if (!node.isNumber()) return fail(node.offset, "\"" + key + "\" must be a number, got " + node.typeDescription());
        out = node.asDouble();
        if (!std::isfinite(out)) return fail(node.offset, "\"" + key + "\" must be finite");
        return true;
    }

    // Integers come in a signed and an unsigned form, each compared in its own type. An unsigned
    // 9223372036854775808 is thus seen to exceed the largest long long instead of turning negative
    // in a conversion. When max is that largest value, the message leaves the upper end open, as
    // in "1..".
    bool integer(const JsonNode& node, const std::string& key, long long min, long long max, long long& out) {
        if (!node.isInteger() || (node.type == JsonNode::Type::Unsigned && node.unsignedInteger > static_cast<std::uint64_t>(max)) ||
            (node.type == JsonNode::Type::Integer && (node.integer < min || node.integer > max)))
            return fail(node.offset, "\"" + key + "\" must be an integer " + std::to_string(min) + ".." +
                                         (max == std::numeric_limits<long long>::max() ? std::string("") : std::to_string(max)) +
                                         ", got " + describe(node));
        // The cast cannot overflow, because unsigned values above max were refused.
        out = node.type == JsonNode::Type::Unsigned ? static_cast<long long>(node.unsignedInteger) : node.integer;
        return true;
    }

    // Writes count consecutive floats, so callers pass the address of a glm vector's x and the
    // number of its components.
    bool floats(const JsonNode& node, const std::string& key, float* out, int count) {
        if (!node.isArray() || node.items.size() != static_cast<std::size_t>(count))
            return fail(node.offset, "\"" + key + "\" must be an array of " + std::to_string(count) + " numbers");
        for (int i = 0; i < count; ++i) {
            double v = 0;
            if (!number(node.items[i], key, v)) return false;
            out[i] = static_cast<float>(v);
        }
        return true;
    }

    // Serves both the script's top-level "screen" and the "size" of a screen event; key only names
    // the one at fault in messages.
    bool screenSize(const JsonNode& node, const std::string& key, glm::ivec2& out) {
        if (!node.isArray() || node.items.size() != 2)
            return fail(node.offset, "\"" + key + "\" must be an array of 2 integers (width, height)");
        for (int i = 0; i < 2; ++i) {
            long long v = 0;
            if (!integer(node.items[i], key, 1, 100000, v)) return false;
            out[i] = static_cast<int>(v);
        }
        return true;
    }

    // Checks run from the outside in: timing, action, key names, then values. By the last loop the
    // keys are known to suit the action, so that loop can go by key alone.
    bool event(const JsonNode& node, InputEvent& out) {
        if (!node.isObject()) return fail(node.offset, "an input event must be a JSON object, got " + describe(node));
        int line = 0, column = 0;
        file_.lineColumn(node.offset, line, column);
        // Kept so that playback can name the script line of an event it has to skip.
        out.line = line;
        const JsonNode* frame = node.find("frame");
        const JsonNode* time = node.find("time");
        if (frame && time) return fail(node.offset, "an input event has both \"frame\" and \"time\"");
        if (!frame && !time) return fail(node.offset, "an input event needs \"frame\" or \"time\"");
        if (frame) {
            long long f = 0;
            if (!integer(*frame, "frame", 1, std::numeric_limits<long long>::max(), f)) return false;
            out.frame = static_cast<std::uint64_t>(f);
        } else {
            double t = 0;
            if (!number(*time, "time", t)) return false;
            if (t < 0) return fail(time->offset, "\"time\" must not be negative");
            out.time = t;
        }
        const JsonNode* action = node.find("action");
        if (!action) return fail(node.offset, "an input event needs an \"action\"");
        if (!action->isString()) return fail(action->offset, "\"action\" must be a string, got " + describe(*action));
        const ActionSpec* spec = nullptr;
        for (const ActionSpec& s : actions()) {
            if (action->string == s.name) spec = &s;
        }
        if (!spec) return fail(action->offset, "unknown action '" + action->string + "' (expected one of " + actionList() + ")");
        out.action = spec->action;

        // Looking for unknown keys before missing ones means a misspelt key is reported itself:
        // "fingr" in a down event gives an unknown key, not a missing "finger".
        for (const JsonNode::Member& m : node.members) {
            if (m.key == "frame" || m.key == "time" || m.key == "action") continue;
            bool known = false;
            for (const char* k : spec->required) known = known || m.key == k;
            for (const char* k : spec->optional) known = known || m.key == k;
            if (!known) return fail(m.keyOffset, "unknown key '" + m.key + "' for action '" + spec->name + "'");
        }
        for (const char* k : spec->required) {
            if (!node.find(k)) return fail(node.offset, "action '" + std::string(spec->name) + "' needs \"" + k + "\"");
        }
        // "frame", "time" and "action" were read above and match no branch here.
        for (const JsonNode::Member& m : node.members) {
            const JsonNode& v = m.value;
            long long n = 0;
            if (m.key == "finger") {
                if (!integer(v, "finger", 0, MAX_FINGER, n)) return false;
                out.finger = static_cast<int>(n);
            } else if (m.key == "position" || m.key == "from") {
                if (!floats(v, m.key, &out.position.x, 2)) return false;
            } else if (m.key == "to") {
                if (!floats(v, "to", &out.to.x, 2)) return false;
            } else if (m.key == "frames") {
                if (!integer(v, "frames", 1, 100000, n)) return false;
                out.frames = static_cast<int>(n);
            } else if (m.key == "acceleration") {
                if (!floats(v, "acceleration", &out.acceleration.x, 3)) return false;
            } else if (m.key == "orientation") {
                std::optional<DeviceOrientation> o;
                // A value that is not a string leaves o empty and gets the same message as an
                // unknown name.
                if (v.isString()) o = deviceOrientationFromName(v.string);
                if (!o)
                    return fail(v.offset, "\"orientation\" must be one of Unknown, Portrait, PortraitUpsideDown, "
                                          "LandscapeLeft, LandscapeRight, FaceUp, FaceDown");
                out.orientation = *o;
            } else if (m.key == "size") {
                if (!screenSize(v, "size", out.size)) return false;
            }
        }
        return true;
    }

    // Shows a number by its value, so a range error reads "got 12", and other nodes by their type.
    static std::string describe(const JsonNode& node) {
        if (node.isInteger() || node.type == JsonNode::Type::Float) {
            std::ostringstream s;
            if (node.type == JsonNode::Type::Integer) s << node.integer;
            else if (node.type == JsonNode::Type::Unsigned) s << node.unsignedInteger;
            else s << node.number;
            return s.str();
        }
        return node.typeDescription();
    }

private:
    const DataFile& file_;
    DataError& error_;
};

// Each float is widened to a double and written with enough digits to narrow back to the same
// float; 0.1f comes out as 0.10000000149011612.
nlohmann::ordered_json vec(const float* v, int n) {
    auto a = nlohmann::ordered_json::array();
    for (int i = 0; i < n; ++i) a.push_back(v[i]);
    return a;
}

}  // namespace

// The line is left out, so an event made in code equals the same event read from a file.
bool InputEvent::operator==(const InputEvent& o) const {
    return frame == o.frame && time == o.time && action == o.action && finger == o.finger && position == o.position &&
           to == o.to && frames == o.frames && acceleration == o.acceleration && orientation == o.orientation &&
           size == o.size;
}

const char* inputActionName(InputEvent::Action action) {
    for (const ActionSpec& s : actions()) {
        if (s.action == action) return s.name;
    }
    // Reached only for a value that has no entry in the table.
    return "?";
}

// The first fault ends the parse, and no partial timeline is returned. Events keep their file
// order and are not checked against each other; a finger lifted before it was put down passes here
// and is dealt with in playback.
std::optional<InputTimeline> InputTimeline::parse(const std::string& path, const std::string& text, DataError& error) {
    auto file = DataFile::parse(path, text, error);
    if (!file) return std::nullopt;
    Reader reader(*file, error);
    const JsonNode& root = file->root();
    if (!root.isObject()) {
        reader.fail(root.offset, "an input script must be a JSON object");
        return std::nullopt;
    }
    InputTimeline timeline;
    timeline.path = path;
    // Top-level keys are checked before any value is read, so a stray key is reported ahead of a
    // fault inside "events".
    for (const JsonNode::Member& m : root.members) {
        if (m.key != "screen" && m.key != "events") {
            reader.fail(m.keyOffset, "unknown key '" + m.key + "' in an input script (expected \"screen\" or \"events\")");
            return std::nullopt;
        }
    }
    // Without "screen" the timeline's size stays unset, and playback leaves the input's own size
    // alone.
    if (const JsonNode* screen = root.find("screen")) {
        glm::ivec2 size{0};
        if (!reader.screenSize(*screen, "screen", size)) return std::nullopt;
        timeline.screen = size;
    }
    const JsonNode* events = root.find("events");
    if (!events) {
        reader.fail(root.offset, "an input script needs \"events\"");
        return std::nullopt;
    }
    if (!events->isArray()) {
        reader.fail(events->offset, "\"events\" must be an array");
        return std::nullopt;
    }
    for (const JsonNode& node : events->items) {
        InputEvent e;
        if (!reader.event(node, e)) return std::nullopt;
        timeline.events.push_back(e);
    }
    return timeline;
}

std::optional<InputTimeline> InputTimeline::load(const std::filesystem::path& file, DataError& error) {
    const std::string name = file.string();
    // These faults concern the file as a whole, so line and column are 0.
    auto refuse = [&](const std::string& what) {
        error = DataError{name, 0, 0, what};
        return std::nullopt;
    };
    // Non-blocking, so that a named pipe is refused below instead of waiting for a writer.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return refuse(std::string("cannot read the input script: ") + std::strerror(errno));
    // Closes the descriptor on every return below. On a failed read the message is built from
    // errno before close can change it.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    // Checked on the open descriptor rather than the path, so the file tested is the one that gets
    // read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return refuse("an input script must be a regular file");
    if (st.st_size > static_cast<off_t>(MAX_FILE_SIZE))
        return refuse("the input script is larger than " + std::to_string(MAX_FILE_SIZE >> 20) + " MiB");
    // The size is checked again while reading: the file may grow after fstat.
    std::string text;
    // The size check above keeps this reservation within the limit.
    text.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A signal interrupted the read before any data arrived, so it is simply tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return refuse(std::string("cannot read the input script: ") + std::strerror(errno));
        if (n == 0) break;
        // Tested before appending, so text never grows past the limit.
        if (text.size() + static_cast<std::size_t>(n) > MAX_FILE_SIZE)
            return refuse("the input script is larger than " + std::to_string(MAX_FILE_SIZE >> 20) + " MiB");
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return parse(name, text, error);
}

// The outer object is laid out by hand and each event is dumped compactly, which gives one event
// per line. The ordered JSON type keeps keys in the order they are set, so the timing comes first,
// as in {"frame":3,"action":"back"}.
std::string InputTimeline::toJson() const {
    using Json = nlohmann::ordered_json;
    Json root = Json::object();
    // A braced pair of integers becomes a JSON array here, which is the form Reader::screenSize
    // expects.
    if (screen) root["screen"] = {screen->x, screen->y};
    std::string out = "{\n";
    if (screen) out += "  \"screen\": " + root["screen"].dump() + ",\n";
    out += "  \"events\": [";
    bool first = true;
    for (const InputEvent& e : events) {
        Json j = Json::object();
        if (e.frame) j["frame"] = *e.frame;
        if (e.time) j["time"] = *e.time;
        j["action"] = inputActionName(e.action);
        // Writes just the keys the action's table entry requires, since the Reader refuses others.
        switch (e.action) {
        case InputEvent::Action::Down:
        case InputEvent::Action::Move:
        case InputEvent::Action::Up:
            j["finger"] = e.finger;
            j["position"] = vec(&e.position.x, 2);
            break;
        case InputEvent::Action::Cancel: j["finger"] = e.finger; break;
        case InputEvent::Action::Swipe:
            j["finger"] = e.finger;
            j["from"] = vec(&e.position.x, 2);
            j["to"] = vec(&e.to.x, 2);
            j["frames"] = e.frames;
            break;
        case InputEvent::Action::Tilt: j["acceleration"] = vec(&e.acceleration.x, 3); break;
        case InputEvent::Action::Back: break;
        case InputEvent::Action::Orientation: j["orientation"] = deviceOrientationName(e.orientation); break;
        case InputEvent::Action::Screen: j["size"] = {e.size.x, e.size.y}; break;
        }
        out += (first ? "\n    " : ",\n    ") + j.dump();
        first = false;
    }
    // With no events the bracket closes at once as "[]"; otherwise it goes on a line of its own.
    out += first ? "]\n}\n" : "\n  ]\n}\n";
    return out;
}

bool InputTimeline::save(const std::filesystem::path& file, std::string& error) const {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = "cannot write " + file.string();
        return false;
    }
    out << toJson();
    // Flushing first makes an error in the buffered data, such as a full disk, show in the check
    // below.
    out.flush();
    if (!out) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

}  // namespace engine
