/*
 * Collects input changes as they arrive and turns them into one consistent state per frame. Finger
 * changes pass a check in apply() and wait in a queue per finger until beginFrame() plays them
 * back, stopping early where a touch would otherwise skip a phase. Mouse and back key changes are
 * gathered and read at the frame start, while tilt, orientation and screen size take effect at
 * once. Touch pointers handed out earlier are invalid after beginFrame(), which rebuilds the list.
 */
#include "engine/input/Input.h"

#include "engine/render/Screen.h"

#include <boost/describe/enumerators.hpp>
#include <boost/mp11/algorithm.hpp>

#include <algorithm>

namespace engine {

namespace {
Input* currentInput = nullptr;
}

// Remembers the Input that was current, so that instances can nest and the destructor can hand the
// role back.
Input::Input() {
    previous_ = currentInput;
    currentInput = this;
}

Input::~Input() {
    if (currentInput == this) currentInput = previous_;
}

Input* Input::current() { return currentInput; }

int Input::screenWidth() const { return Screen::width(); }
int Input::screenHeight() const { return Screen::height(); }
glm::ivec2 Input::screenSize() const { return {Screen::width(), Screen::height()}; }

const Touch* Input::touchOfFinger(int fingerId) const {
    for (const Touch& t : touches_) {
        if (t.fingerId == fingerId) return &t;
    }
    return nullptr;
}

bool Input::apply(const InputChange& change) {
    using Kind = InputChange::Kind;
    switch (change.kind) {
    case Kind::Tilt: acceleration_ = change.acceleration; return true;
    case Kind::BackKey: ++backPresses_; return true;
    case Kind::Orientation: orientation_ = change.orientation; return true;
    case Kind::ScreenSize:
        // A size with a zero or negative side is refused and the Screen keeps its old one.
        if (change.screenSize.x <= 0 || change.screenSize.y <= 0) return false;
        Screen::setSize(change.screenSize.x, change.screenSize.y);
        return true;
    case Kind::Mouse:
        // Overwritten, not queued: the frame sees the latest button state and position.
        mouseHeld_ = change.held;
        mousePosition_ = change.position;
        return true;
    case Kind::FingerDown:
    case Kind::FingerMove:
    case Kind::FingerUp:
    case Kind::FingerCancel: break;
    }
    // Checked only here, as the kinds handled above don't use the finger number.
    if (change.finger < 0 || change.finger >= MAX_FINGERS) return false;
    Finger& f = fingers_[change.finger];
    const bool down = change.kind == Kind::FingerDown;
    // One comparison covers both refusals: a down for a finger already down, and a move, up or
    // cancel for one that is not. It uses the state after all accepted changes, not the state the
    // frame shows.
    if (down == f.down) return false;
    if (change.kind == Kind::FingerUp || change.kind == Kind::FingerCancel) f.down = false;
    if (down) f.down = true;
    f.pending.push_back(change);
    return true;
}

void Input::beginFrame() {
    using Kind = InputChange::Kind;
    // Several presses between two frames count as one.
    backKeyPressed_ = backPresses_ > 0;
    backPresses_ = 0;
    beginMouseFrame();

    // Touches that ended in the last frame are gone now.
    std::vector<Touch> previous;
    // Ended touches stay visible for one whole frame and are cleared here, before the queues are
    // read. A finger going down again is therefore added once, at the end of the order.
    previous.swap(touches_);
    for (const Touch& t : previous) {
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            fingers_[t.fingerId].touching = false;
            order_.erase(std::remove(order_.begin(), order_.end(), t.fingerId), order_.end());
        }
    }

    std::array<Touch, MAX_FINGERS> frame{};
    std::array<bool, MAX_FINGERS> present{};
    for (int id = 0; id < MAX_FINGERS; ++id) {
        Finger& f = fingers_[id];
        bool began = false;
        bool ended = false;
        TouchPhase endPhase = TouchPhase::Ended;
        // Plays back changes until the queue is empty or a phase must be shown first. Down, move
        // and up between two frames give Began at the moved position, with the up left queued; the
        // next frame reads it and shows Ended.
        while (!f.pending.empty()) {
            const InputChange& c = f.pending.front();
            if (c.kind == Kind::FingerDown) {
                // A finger lifted in this frame goes down again in the next one.
                if (ended) break;
                f.touching = true;
                began = true;
                f.position = c.position;
                order_.push_back(id);
            } else if (c.kind == Kind::FingerMove) {
                f.position = c.position;
            } else {
                // Every touch shows Began for a frame before it can end.
                if (began) break;
                // A cancel carries no position of its own, so the last known one stays.
                if (c.kind == Kind::FingerUp) f.position = c.position;
                ended = true;
                endPhase = c.kind == Kind::FingerUp ? TouchPhase::Ended : TouchPhase::Canceled;
                // c refers to the front of the queue, so it must not be read after this.
                f.pending.pop_front();
                break;
            }
            f.pending.pop_front();
        }
        if (!f.touching) continue;
        Touch& t = frame[id];
        t.fingerId = id;
        if (began) {
            t.phase = TouchPhase::Began;
            t.deltaPosition = glm::vec2(0.0f);
        } else {
            // Measured from the position shown last frame, so several moves add up: from x 10
            // through 14 to 20 gives 10.
            t.deltaPosition = f.position - f.framePosition;
            t.phase = ended ? endPhase : (t.deltaPosition != glm::vec2(0.0f) ? TouchPhase::Moved : TouchPhase::Stationary);
        }
        t.position = f.position;
        f.framePosition = f.position;
        present[id] = true;
    }
    // Walking order_ instead of the finger numbers keeps the touches in the order they went down.
    for (int id : order_) {
        if (present[id]) touches_.push_back(frame[id]);
    }
}

void Input::beginMouseFrame() {
    // Copied before the update, because presses, releases and movement are found by comparing with
    // the last frame.
    const MouseButton last = mouse_;
    mouse_.held = mouseHeld_;
    mouse_.position = mousePosition_;
    mouse_.pressedThisFrame = mouse_.held && !last.held;
    mouse_.releasedThisFrame = !mouse_.held && last.held;
    // The release frame still counts as touching, so that Ended can be seen before mouseTouch()
    // turns null.
    mouseTouching_ = mouse_.held || mouse_.releasedThisFrame;
    if (!mouseTouching_) return;
    mouseTouch_.fingerId = 0;
    mouseTouch_.position = mouse_.position;
    if (mouse_.pressedThisFrame) {
        mouseTouch_.phase = TouchPhase::Began;
        // Movement made while the button was up is not counted as part of the touch.
        mouseTouch_.deltaPosition = glm::vec2(0.0f);
        return;
    }
    mouseTouch_.deltaPosition = mouse_.position - last.position;
    if (mouse_.releasedThisFrame) {
        mouseTouch_.phase = TouchPhase::Ended;
    } else {
        mouseTouch_.phase = mouseTouch_.deltaPosition != glm::vec2(0.0f) ? TouchPhase::Moved : TouchPhase::Stationary;
    }
}

const char* touchPhaseName(TouchPhase phase) {
    switch (phase) {
    case TouchPhase::Began: return "Began";
    case TouchPhase::Moved: return "Moved";
    case TouchPhase::Stationary: return "Stationary";
    case TouchPhase::Ended: return "Ended";
    case TouchPhase::Canceled: return "Canceled";
    }
    // Reached only by a value outside the enumerators.
    return "?";
}

const char* deviceOrientationName(DeviceOrientation orientation) {
    const char* name = "Unknown";
    boost::mp11::mp_for_each<boost::describe::describe_enumerators<DeviceOrientation>>([&](auto d) {
        if (d.value == orientation) name = d.name;
    });
    return name;
}

// The match is exact, including case. No match gives an empty result, whereas "Unknown" gives the
// Unknown value.
std::optional<DeviceOrientation> deviceOrientationFromName(std::string_view name) {
    std::optional<DeviceOrientation> found;
    boost::mp11::mp_for_each<boost::describe::describe_enumerators<DeviceOrientation>>([&](auto d) {
        if (name == d.name) found = d.value;
    });
    return found;
}

}  // namespace engine
