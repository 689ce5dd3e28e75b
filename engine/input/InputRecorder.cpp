/*
 * Turns the state of an Input into timeline events by comparing it with what the previous capture
 * saw. Screen size, tilt and orientation yield an event when they change, while the back key and
 * touches are written from their per-frame state.
 */
#include "engine/input/InputRecorder.h"

#include "engine/input/Input.h"

namespace engine {

void InputRecorder::capture(std::uint64_t frame, const Input& input) {
    // The returned reference points into the events vector and holds until the next add, so fill
    // it in at once.
    auto add = [&](InputEvent::Action action) -> InputEvent& {
        InputEvent e;
        e.frame = frame;
        e.action = action;
        timeline_.events.push_back(e);
        return timeline_.events.back();
    };
    if (!started_) {
        // What a fresh Input starts with needs no event.
        started_ = true;
        timeline_.screen = input.screenSize();
        screen_ = input.screenSize();
        // A first frame that already differs from these still gets its tilt or orientation event
        // below.
        acceleration_ = Input::RESTING_ACCELERATION;
        orientation_ = Input::START_ORIENTATION;
    }
    if (input.screenSize() != screen_) {
        screen_ = input.screenSize();
        add(InputEvent::Action::Screen).size = screen_;
    }
    if (input.acceleration() != acceleration_) {
        acceleration_ = input.acceleration();
        add(InputEvent::Action::Tilt).acceleration = acceleration_;
    }
    if (input.deviceOrientation() != orientation_) {
        orientation_ = input.deviceOrientation();
        add(InputEvent::Action::Orientation).orientation = orientation_;
    }
    if (input.backKeyPressed()) add(InputEvent::Action::Back);
    for (const Touch& t : input.touches()) {
        InputEvent::Action action;
        switch (t.phase) {
        case TouchPhase::Began: action = InputEvent::Action::Down; break;
        case TouchPhase::Moved: action = InputEvent::Action::Move; break;
        case TouchPhase::Ended: action = InputEvent::Action::Up; break;
        case TouchPhase::Canceled: action = InputEvent::Action::Cancel; break;
        case TouchPhase::Stationary:
        // A resting finger adds nothing; playback needs no event to keep it down.
        default: continue;
        }
        InputEvent& e = add(action);
        e.finger = t.fingerId;
        e.position = t.position;
    }
}

}  // namespace engine
