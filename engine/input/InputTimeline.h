#pragma once

#include "engine/DataError.h"
#include "engine/input/DeviceOrientation.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// One line of a scripted input timeline (the format is described in docs/input-format.md).
struct InputEvent {
    enum class Action { Down, Move, Up, Cancel, Swipe, Tilt, Back, Orientation, Screen };

    // Exactly one is set: the frame number (1 is the first frame) or the real time in seconds
    // since start-up at or after which the event happens.
    std::optional<std::uint64_t> frame;
    std::optional<double> time;
    Action action = Action::Down;
    int finger = 0;
    glm::vec2 position{0.0f};  // down, move, up; the start of a swipe
    glm::vec2 to{0.0f};        // the end of a swipe
    int frames = 1;            // frames a swipe moves over
    glm::vec3 acceleration{0.0f};
    DeviceOrientation orientation = DeviceOrientation::Unknown;
    glm::ivec2 size{0};
    // Where it stands in its file (1-based; 0 when made in code).
    int line = 0;

    bool operator==(const InputEvent& other) const;
};

const char* inputActionName(InputEvent::Action action);

// A scripted input timeline: an optional screen size and events in file order.
struct InputTimeline {
    // Larger files are refused unread; an hour's recording of busy play is well below it.
    static constexpr std::size_t MAX_FILE_SIZE = std::size_t{64} << 20;

    std::optional<glm::ivec2> screen;
    std::vector<InputEvent> events;
    // The file it was read from, for messages.
    std::string path;

    // Strict JSON; a fault is refused with the file, line, column and what is wrong.
    static std::optional<InputTimeline> parse(const std::string& path, const std::string& text, DataError& error);
    static std::optional<InputTimeline> load(const std::filesystem::path& file, DataError& error);

    std::string toJson() const;
    // False, with the reason in error, when the file cannot be written.
    bool save(const std::filesystem::path& file, std::string& error) const;
};

}  // namespace engine
