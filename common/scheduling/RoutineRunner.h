#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Zanvo::Common {

class RoutineRunner;

// Identifies one started routine; empty when nothing was started.
class RoutineHandle {
public:
    RoutineHandle() = default;
    // True once the routine has ended or was stopped.
    bool IsDone() const;
    explicit operator bool() const { return status_ != nullptr; }
    bool operator==(const RoutineHandle&) const = default;

private:
    friend class RoutineRunner;
    struct Status {
        bool done = false;
    };
    std::shared_ptr<Status> status_;
};

// What a routine waits for before it is resumed.
class WaitInstruction {
public:
    enum class Kind { NextFrame, EndOfFrame, GameSeconds, RealSeconds, Routine };

    static WaitInstruction NextFrame() { return WaitInstruction(Kind::NextFrame); }
    // After the frame has been drawn (RoutineRunner::EndOfFrame).
    static WaitInstruction EndOfFrame() { return WaitInstruction(Kind::EndOfFrame); }
    // Until the game time (which the time scale slows or stops) has advanced that far.
    static WaitInstruction ForSeconds(double seconds);
    static WaitInstruction ForRealSeconds(double seconds);
    // Until that routine has ended; at once for an empty handle.
    static WaitInstruction ForRoutine(RoutineHandle routine);

    Kind kind() const { return kind_; }
    double seconds() const { return seconds_; }
    const RoutineHandle& routine() const { return routine_; }

private:
    explicit WaitInstruction(Kind kind) : kind_(kind) {}
    Kind kind_;
    double seconds_ = 0;
    RoutineHandle routine_;
};

// A multi-frame routine written as a step function. Each call of the step runs the routine up
// to its next wait and returns it, or returns nothing when the routine has ended. The step
// keeps its own progress (a mutable lambda), so copies of a Routine are the same routine.
class Routine {
public:
    using Step = std::function<std::optional<WaitInstruction>(RoutineRunner& runner)>;

    Routine() = default;
    explicit Routine(Step step);

    explicit operator bool() const { return step_ != nullptr; }
    bool operator==(const Routine&) const = default;

private:
    friend class RoutineRunner;
    std::shared_ptr<Step> step_;
};

// Runs routines frame by frame. The owner calls Update once per frame (after the frame hooks)
// and EndOfFrame after drawing; both keep the runner's clocks. Main-thread object.
class RoutineRunner {
public:
    RoutineRunner() = default;
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;

    // Runs the routine at once up to its first wait. Throws std::invalid_argument for an empty
    // routine; an error of the first step reaches the caller.
    RoutineHandle StartRoutine(Routine routine);
    // Stops every running instance of that routine; nothing for an empty or unknown one.
    void StopRoutine(const Routine& routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    // Advances game time by deltaTime (already scaled) and real time by unscaledDeltaTime, then
    // resumes every routine whose wait is over. A routine that throws is ended and the rest go
    // on; the first error is rethrown after the pass.
    void Update(double deltaTime, double unscaledDeltaTime);
    // Resumes the routines waiting for the end of the frame, with the same error rule.
    void EndOfFrame();

    double Time() const { return time_; }
    double RealTime() const { return realTime_; }
    int RoutineCount() const;

private:
    struct Entry {
        Routine routine;
        RoutineHandle handle;
        WaitInstruction wait = WaitInstruction::NextFrame();
        double resumeAt = 0;
        bool stopped = false;
    };

    // Returns false when the routine has ended.
    bool Resume(Entry& entry);
    bool IsDue(const Entry& entry, bool endOfFrame) const;
    void ResumeDue(bool endOfFrame);
    static void Finish(Entry& entry);

    std::vector<std::shared_ptr<Entry>> entries_;
    double time_ = 0;
    double realTime_ = 0;
};

}  // namespace Zanvo::Common
