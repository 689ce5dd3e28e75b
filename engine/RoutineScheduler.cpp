/*
 * Runs coroutines cooperatively from one list, routines_. start() resumes a routine at once; each
 * wait it begins through beginWait() or waitFor() is recorded in its state and decides whether
 * resumeTimed(), resumeEndOfFrame() or the end of another routine resumes it next. Ended routines
 * stay listed, marked finished, until the cleanup() that closes either pass, so finishing one
 * removes nothing from the list under a loop.
 */
#include "engine/RoutineScheduler.h"

#include "engine/Time.h"

#include <algorithm>

namespace engine {

namespace {
// Absorbs rounding in summed times: ten steps of 0.1 add up to 0.9999999999999999, which must
// still end a wait until 1.0.
constexpr double TIME_EPSILON = 1e-9;
}

RoutineScheduler::~RoutineScheduler() {
    // Destroys the frames without finish(), so no waiter is resumed during teardown.
    for (auto& s : routines_) {
        if (s->handle) s->handle.destroy();
        s->handle = {};
        s->finished = true;
    }
}

std::shared_ptr<RoutineState> RoutineScheduler::start(Routine::Handle handle, Component* owner) {
    auto state = std::make_shared<RoutineState>();
    state->handle = handle;
    state->owner = owner;
    state->scheduler = this;
    handle.promise().state = state.get();
    // Listed before the first resume, because waitFor() looks the waiting state up in routines_
    // and the body may wait right away.
    routines_.push_back(state);
    resume(state);
    return state;
}

void RoutineScheduler::resume(const std::shared_ptr<RoutineState>& state) {
    if (state->finished || state->running) return;
    // Cleared before the body runs, since the body sets its next wait during resume().
    state->wait = RoutineWait::None;
    state->running = true;
    state->handle.resume();
    state->running = false;
    if (state->handle.done() || state->stopRequested) finish(state);
}

void RoutineScheduler::finish(const std::shared_ptr<RoutineState>& state) {
    if (state->finished) return;
    state->finished = true;
    if (state->handle) state->handle.destroy();
    state->handle = {};
    dirty_ = true;
    std::vector<std::weak_ptr<RoutineState>> waiters;
    waiters.swap(state->waiters);
    for (auto& w : waiters) {
        auto waiting = w.lock();
        // The waiter may have been stopped or gone on to another wait since it registered.
        // Resuming it can end it too, which wakes its own waiters within this call.
        if (waiting && !waiting->finished && waiting->wait == RoutineWait::Routine && waiting->waitingFor.lock() == state)
            resume(waiting);
    }
}

void RoutineScheduler::stop(RoutineState& state) {
    if (state.finished) return;
    // A coroutine must be suspended to be destroyed; the flag makes resume() finish it once
    // control comes back.
    if (state.running) {
        state.stopRequested = true;
        return;
    }
    for (auto& s : routines_) {
        if (s.get() == &state) {
            // A copy, because finish() can resume waiters that start routines, and growth of
            // routines_ would invalidate s.
            auto keep = s;
            finish(keep);
            return;
        }
    }
}

void RoutineScheduler::stopAll(const Component* owner) {
    std::vector<std::shared_ptr<RoutineState>> owned;
    for (auto& s : routines_) {
        if (s->owner == owner && !s->finished) owned.push_back(s);
    }
    for (auto& s : owned) stop(*s);
}

void RoutineScheduler::beginWait(RoutineState& state, RoutineWait wait, double seconds) {
    state.wait = wait;
    state.waitFrame = time_.frameCount();
    state.waitPass = pass_;
    if (wait == RoutineWait::GameTime) state.until = time_.gameTime() + seconds;
    if (wait == RoutineWait::RealTime) state.until = time_.realtimeSinceStartup() + seconds;
}

bool RoutineScheduler::waitFor(RoutineState& waiting, const std::shared_ptr<RoutineState>& target) {
    if (!target || target->finished) return false;
    waiting.wait = RoutineWait::Routine;
    waiting.waitingFor = target;
    for (auto& s : routines_) {
        if (s.get() == &waiting) target->waiters.push_back(s);
    }
    return true;
}

void RoutineScheduler::resumeTimed() {
    std::uint64_t frame = time_.frameCount();
    double now = time_.gameTime();
    double real = time_.realtimeSinceStartup();
    // Routines started while resuming wait for a later frame, so a snapshot is enough.
    std::vector<std::shared_ptr<RoutineState>> snapshot = routines_;
    for (auto& s : snapshot) {
        // A wait begun in frame 7 is first considered in frame 8, even one of zero seconds.
        if (s->finished || s->running || s->waitFrame >= frame) continue;
        bool due = (s->wait == RoutineWait::NextFrame) ||
                   (s->wait == RoutineWait::GameTime && now + TIME_EPSILON >= s->until) ||
                   (s->wait == RoutineWait::RealTime && real + TIME_EPSILON >= s->until);
        if (due) resume(s);
    }
    cleanup();
}

void RoutineScheduler::resumeEndOfFrame() {
    // Raised first: waits begun earlier (pass 4) are below the new 5, while a wait begun during
    // this pass records 5 and stays for the next call.
    ++pass_;
    std::vector<std::shared_ptr<RoutineState>> snapshot = routines_;
    for (auto& s : snapshot) {
        if (!s->finished && !s->running && s->wait == RoutineWait::EndOfFrame && s->waitPass < pass_) resume(s);
    }
    cleanup();
}

void RoutineScheduler::cleanup() {
    if (!dirty_) return;
    dirty_ = false;
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](const auto& s) { return s->finished; }),
                    routines_.end());
}

}  // namespace engine
