#pragma once

#include "engine/input/Input.h"
#include "engine/input/InputChange.h"

#include <glm/vec2.hpp>

#include <array>
#include <cstdint>
#include <vector>

union SDL_Event;

namespace engine {

// What the translation remembers between window events.
struct SdlInputState {
    // In screen coordinates, which mouse and touch events use.
    glm::ivec2 windowSize{1136, 640};
    // The drawable's size in pixels, the game's units, where it differs from the window's
    // (HiDPI); zero: the same.
    glm::ivec2 pixelSize{0, 0};
    bool mouseDown = false;
    // The SDL finger id behind each of our fingers, while it is down.
    std::array<std::int64_t, Input::MAX_FINGERS> touchIds{};
    std::array<bool, Input::MAX_FINGERS> fingerUsed{};
    bool left = false, right = false, up = false, down = false;
    glm::vec2 stick{0.0f};
    glm::vec3 tilt = Input::RESTING_ACCELERATION;
};

// Sideways acceleration an arrow key stands for, beyond the steering limit so a key steers fully.
inline constexpr float KEY_TILT = 0.5f;
// Stick deflections below this count as centred.
inline constexpr float STICK_DEAD_ZONE = 0.15f;

// The desktop's stand-ins for a phone, one SDL event at a time:
//   - the left mouse button is finger 0 (down, move while held, up), unless a real touch holds it;
//   - touch events are fingers, numbered from the lowest free one, positions scaled to the window;
//   - arrow keys and a game controller's left stick tilt the device (x sideways, y forwards);
//   - Escape (and the Android back key) is the back key;
//   - a resized window changes the screen size; losing the focus cancels every finger.
// Positions are the drawable's pixels from the bottom-left corner. The window's event data is
// taken as its new size: an owner that knows better (SDL reports a fullscreen switch no window
// manager carried out as done) hands in the size the window really has.
std::vector<InputChange> translateSdlEvent(const SDL_Event& event, SdlInputState& state);

}  // namespace engine
