#pragma once

#include <coroutine>
#include <functional>
#include <memory>

namespace engine {

class Component;
class RoutineScheduler;
struct RoutineState;

// A multi-frame sequence written as a C++20 coroutine. A routine belongs to a component,
// which starts it with Component::startRoutine; it runs at once up to its first wait and is
// resumed by the engine's frame. It ends when its body returns, when it is stopped, or when
// its component or object is destroyed.
//
//     engine::Routine Fader::fadeOut(float seconds) {
//         co_await engine::waitRealSeconds(seconds);
//         co_await engine::nextFrame();
//     }
//     startRoutine(fadeOut(0.3f));
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept;
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    // A routine that was never started is simply dropped.
    ~Routine();

    // Waits inside another routine until this one (started now, on the same component) ends.
    struct ChildAwaiter {
        Handle child;
        std::shared_ptr<RoutineState> started;
        bool await_ready() noexcept;
        bool await_suspend(Handle waiting);
        void await_resume() noexcept {}
    };
    ChildAwaiter operator co_await() &&;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        void await_suspend(Handle) noexcept {}
        void await_resume() noexcept {}
    };

    struct promise_type {
        RoutineState* state = nullptr;
        Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
    };

    // The scheduler takes the coroutine over when the routine starts.
    Handle release() noexcept;

private:
    explicit Routine(Handle handle) noexcept : handle_(handle) {}
    Handle handle_;
};

// Refers to a started routine without keeping it alive; empty when the start was refused.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> state) : state_(std::move(state)) {}

    // True until the routine ended or was stopped.
    bool isRunning() const;
    void stop() const;

    // Waits inside another routine until this one has ended (at once when it already has).
    struct Awaiter {
        std::weak_ptr<RoutineState> target;
        bool await_ready() const noexcept;
        bool await_suspend(Routine::Handle waiting);
        void await_resume() noexcept {}
    };
    Awaiter operator co_await() const { return Awaiter{state_}; }

    bool operator==(const RoutineHandle& other) const {
        return !state_.owner_before(other.state_) && !other.state_.owner_before(state_);
    }

private:
    friend class Component;
    std::weak_ptr<RoutineState> state_;
};

// What a routine can wait for. Waits that begin during a frame are not over in that frame's
// own resumption pass: nextFrame() resumes in the following frame.
enum class RoutineWait { None, NextFrame, GameTime, RealTime, EndOfFrame, Routine };

struct RoutineWaitAwaiter {
    RoutineWait kind;
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle waiting) const;
    void await_resume() const noexcept {}
};

// Resumes in the next frame, after the frame hooks.
inline RoutineWaitAwaiter nextFrame() { return {RoutineWait::NextFrame, 0.0}; }
// Resumes in the first frame in which game time has advanced by the seconds (scaled time: it
// stands still while the time scale is 0).
inline RoutineWaitAwaiter waitSeconds(double seconds) { return {RoutineWait::GameTime, seconds}; }
// The same in real time, which runs on while the game is paused.
inline RoutineWaitAwaiter waitRealSeconds(double seconds) { return {RoutineWait::RealTime, seconds}; }
// Resumes after this frame's rendering (the next frame's when already there).
inline RoutineWaitAwaiter endOfFrame() { return {RoutineWait::EndOfFrame, 0.0}; }

// A routine that ends in the first frame (checked after the frame hooks) in which condition
// holds, at once when it already does: co_await waitUntil([&] { return !fader.isFading(); });
Routine waitUntil(std::function<bool()> condition);

}  // namespace engine
