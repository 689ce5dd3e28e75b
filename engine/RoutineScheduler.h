#pragma once

#include "engine/Routine.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Component;
class Time;

// The engine's side of a started routine.
struct RoutineState {
    Routine::Handle handle;
    Component* owner = nullptr;
    RoutineScheduler* scheduler = nullptr;
    RoutineWait wait = RoutineWait::None;
    double until = 0.0;
    std::uint64_t waitFrame = 0;
    std::uint64_t waitPass = 0;
    std::weak_ptr<RoutineState> waitingFor;
    std::vector<std::weak_ptr<RoutineState>> waiters;
    bool running = false;
    bool finished = false;
    bool stopRequested = false;
};

// Keeps the started routines and resumes them at their points of the frame.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time) : time_(time) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    std::shared_ptr<RoutineState> start(Routine::Handle handle, Component* owner);
    void stop(RoutineState& state);
    void stopAll(const Component* owner);

    // Frame points: after the frame hooks (next frame and time waits), and at the frame's end.
    void resumeTimed();
    void resumeEndOfFrame();

    void beginWait(RoutineState& state, RoutineWait wait, double seconds);
    // Makes waiting resume when target ends; false when it already has.
    bool waitFor(RoutineState& waiting, const std::shared_ptr<RoutineState>& target);

    std::size_t count() const { return routines_.size(); }

private:
    void resume(const std::shared_ptr<RoutineState>& state);
    void finish(const std::shared_ptr<RoutineState>& state);
    void cleanup();

    const Time& time_;
    std::vector<std::shared_ptr<RoutineState>> routines_;
    std::uint64_t pass_ = 0;
    bool dirty_ = false;
};

}  // namespace engine
