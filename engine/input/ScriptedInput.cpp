/*
 * Feeds timeline events into an Input as they fall due. A poll first hands in the swipe steps left
 * by earlier frames, then newly due events in file order, and begins the input's frame last.
 * Events pass through fire, which may schedule later steps, and hand, which applies the change.
 */
#include "engine/input/ScriptedInput.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/input/Input.h"

namespace engine {

namespace {
// Absorbs rounding in the clock: an event at 1.0 still fires when the time reads 0.9999999999,
// instead of a frame late.
constexpr double TIME_EPSILON = 1e-9;
}

// fired_ takes its size from the timeline_ member, so timeline_ must stay declared before it. The
// screen size is applied here, ahead of the first poll.
ScriptedInput::ScriptedInput(Engine& engine, Input& input, InputTimeline timeline)
    : engine_(engine), input_(input), timeline_(std::move(timeline)), fired_(timeline_.events.size(), false) {
    if (timeline_.screen) input_.apply(InputChange::screen(*timeline_.screen));
}

void ScriptedInput::poll() {
    const std::uint64_t frame = engine_.time().frameCount();
    const double now = engine_.time().realtimeSinceStartup();
    // Erasing in place keeps the order, so if frame numbers jump, a swipe's overdue moves still
    // come before its lift.
    for (std::size_t i = 0; i < scheduled_.size();) {
        if (scheduled_[i].frame <= frame) {
            hand(scheduled_[i].change, scheduled_[i].line);
            scheduled_.erase(scheduled_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    // Events need not be sorted by time, so the scan does not stop at one that is not due.
    // firstPending_ only skips the leading run already fired.
    for (std::size_t i = firstPending_; i < timeline_.events.size(); ++i) {
        if (fired_[i]) continue;
        const InputEvent& e = timeline_.events[i];
        const bool due = e.frame ? *e.frame <= frame : *e.time <= now + TIME_EPSILON;
        if (!due) continue;
        fired_[i] = true;
        fire(e, frame);
    }
    while (firstPending_ < fired_.size() && fired_[firstPending_]) ++firstPending_;
    input_.beginFrame();
}

// Skipped events count as fired; steps of a running swipe still hold this back.
bool ScriptedInput::finished() const { return firstPending_ == fired_.size() && scheduled_.empty(); }

void ScriptedInput::fire(const InputEvent& e, std::uint64_t frame) {
    using Action = InputEvent::Action;
    switch (e.action) {
    case Action::Down: hand(InputChange::fingerDown(e.finger, e.position), e.line); break;
    case Action::Move: hand(InputChange::fingerMove(e.finger, e.position), e.line); break;
    case Action::Up: hand(InputChange::fingerUp(e.finger, e.position), e.line); break;
    case Action::Cancel: hand(InputChange::fingerCancel(e.finger), e.line); break;
    case Action::Swipe:
        // Down now, evenly onwards over the next frames, lifted the frame after the last move.
        hand(InputChange::fingerDown(e.finger, e.position), e.line);
        // A swipe from x 0 to 100 over 4 frames, fired in frame 10, moves to 25, 50, 75 and 100 in
        // frames 11 to 14 and lifts in frame 15.
        for (int k = 1; k <= e.frames; ++k) {
            const float t = static_cast<float>(k) / static_cast<float>(e.frames);
            scheduled_.push_back({frame + k, InputChange::fingerMove(e.finger, e.position + (e.to - e.position) * t), e.line});
        }
        scheduled_.push_back({frame + e.frames + 1, InputChange::fingerUp(e.finger, e.to), e.line});
        break;
    case Action::Tilt: hand(InputChange::tilt(e.acceleration), e.line); break;
    case Action::Back: hand(InputChange::backKey(), e.line); break;
    case Action::Orientation: hand(InputChange::deviceOrientation(e.orientation), e.line); break;
    case Action::Screen: hand(InputChange::screen(e.size), e.line); break;
    }
}

void ScriptedInput::hand(const InputChange& change, int line) {
    if (input_.apply(change)) return;
    const bool down = change.kind == InputChange::Kind::FingerDown;
    Log::warning(timeline_.path + ":" + std::to_string(line) + ": finger " + std::to_string(change.finger) +
                 (down ? " is already down" : " is not down") + "; the event is skipped");
}

}  // namespace engine
