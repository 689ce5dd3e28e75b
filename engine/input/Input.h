#pragma once

#include "engine/input/DeviceOrientation.h"
#include "engine/input/InputChange.h"
#include "engine/input/MouseButton.h"
#include "engine/input/Touch.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <deque>
#include <vector>

namespace engine {

// The player's input as the game reads it in one frame: touches (in the order the fingers went
// down), device acceleration (tilt; (0, 0, -1) lying flat), device orientation, whether the back
// key was pressed in this frame, the left mouse button, and the screen size (the engine's Screen:
// a screen-size change handed in here resizes it). The game and its screens read these types
// directly; a frame's touches stay put until the next beginFrame(), so a pointer to one is the
// same touch for every reader in that frame.
//
// Sources (a window's events, a script) hand in changes as they happen with apply(); the input
// backend calls beginFrame() once at the start of each frame, which turns them into the frame's
// state. Every touch is seen in the phases a phone gives: a finger put down and lifted between
// two frames still shows Began in one frame and Ended in the next.
//
// The most recently made Input is current() (like the engine), for the game's static look-ups.
class Input {
public:
    static constexpr int MAX_FINGERS = 10;
    static constexpr glm::vec3 RESTING_ACCELERATION{0.0f, 0.0f, -1.0f};
    // The game is played in landscape.
    static constexpr DeviceOrientation START_ORIENTATION = DeviceOrientation::LandscapeLeft;

    Input();
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // Null when there is none.
    static Input* current();

    const std::vector<Touch>& touches() const { return touches_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }
    // The touch of that finger in this frame, or null.
    const Touch* touchOfFinger(int fingerId) const;
    const glm::vec3& acceleration() const { return acceleration_; }
    DeviceOrientation deviceOrientation() const { return orientation_; }
    bool backKeyPressed() const { return backKeyPressed_; }
    const MouseButton& leftMouseButton() const { return mouse_; }
    // The left mouse button seen as finger 0: Began in the frame it is pressed, Moved or
    // Stationary while held, Ended in the frame it is released; null while it is up.
    const Touch* mouseTouch() const { return mouseTouching_ ? &mouseTouch_ : nullptr; }
    int screenWidth() const;
    int screenHeight() const;
    glm::ivec2 screenSize() const;

    // False (nothing changed) for a finger outside 0..MAX_FINGERS-1, a finger put down while it is
    // down, or one moved or lifted while it is not.
    bool apply(const InputChange& change);
    void beginFrame();

private:
    struct Finger {
        bool down = false;         // after the changes handed in so far
        bool touching = false;     // in the current frame's state
        glm::vec2 position{0.0f};  // latest known
        glm::vec2 framePosition{0.0f};
        std::deque<InputChange> pending;
    };

    void beginMouseFrame();

    std::array<Finger, MAX_FINGERS> fingers_;
    std::vector<int> order_;  // fingers touching, in the order they went down
    std::vector<Touch> touches_;
    glm::vec3 acceleration_ = RESTING_ACCELERATION;
    DeviceOrientation orientation_ = START_ORIENTATION;
    int backPresses_ = 0;
    bool backKeyPressed_ = false;
    bool mouseHeld_ = false;  // after the changes handed in so far
    glm::vec2 mousePosition_{0.0f};
    MouseButton mouse_;
    Touch mouseTouch_;
    bool mouseTouching_ = false;
    Input* previous_ = nullptr;
};

}  // namespace engine
