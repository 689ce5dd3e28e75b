/*
 * Moves coroutine ownership from Routine to the scheduler and turns each co_await into a scheduler
 * call. An awaiter finds the scheduler through the waiting promise's state, which must therefore
 * be set before the first wait.
 */
#include "engine/Routine.h"

#include "engine/Log.h"
#include "engine/RoutineScheduler.h"

#include <exception>

namespace engine {

// The source is emptied so that only one Routine destroys the coroutine.
Routine::Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

Routine::Handle Routine::release() noexcept {
    Handle h = handle_;
    handle_ = {};
    return h;
}

// Returning normally lets the coroutine reach its final suspend, so a routine waiting for this one
// does not receive the exception.
void Routine::promise_type::unhandled_exception() noexcept {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::error(std::string("A routine ended with an exception: ") + e.what());
    } catch (...) {
        Log::error("A routine ended with an exception");
    }
}

Routine::ChildAwaiter Routine::operator co_await() && { return ChildAwaiter{release(), nullptr}; }

bool Routine::ChildAwaiter::await_ready() noexcept { return !child; }

bool Routine::ChildAwaiter::await_suspend(Handle waiting) {
    RoutineState* parent = waiting.promise().state;
    // The child starts before the parent is parked and may already be finished here. If waitFor
    // returns false, the parent carries on without suspending.
    started = parent->scheduler->start(child, parent->owner);
    child = {};
    return parent->scheduler->waitFor(*parent, started);
}

// The condition is kept in the coroutine, but anything it captures by reference must outlive the
// wait.
Routine waitUntil(std::function<bool()> condition) {
    while (!condition()) co_await nextFrame();
}

bool RoutineHandle::isRunning() const {
    auto s = state_.lock();
    return s && !s->finished;
}

void RoutineHandle::stop() const {
    if (auto s = state_.lock()) s->scheduler->stop(*s);
}

bool RoutineHandle::Awaiter::await_ready() const noexcept {
    // An expired state counts as ended, so waiting on an empty handle returns at once.
    auto s = target.lock();
    return !s || s->finished;
}

bool RoutineHandle::Awaiter::await_suspend(Routine::Handle waiting) {
    RoutineState* state = waiting.promise().state;
    return state->scheduler->waitFor(*state, target.lock());
}

void RoutineWaitAwaiter::await_suspend(Routine::Handle waiting) const {
    RoutineState* state = waiting.promise().state;
    state->scheduler->beginWait(*state, kind, seconds);
}

}  // namespace engine
