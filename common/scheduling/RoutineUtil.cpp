/*
 * Puts one lazily created RoutineRunner behind static calls and builds ready-made routines for it
 * or for another runner. Starting creates the runner when needed, while stopping and the frame
 * calls do nothing without one. The ready-made routines keep their progress in mutable lambda
 * captures, which carry over from one step to the next.
 */
#include "common/scheduling/RoutineUtil.h"

#include "common/scheduling/PlayMode.h"

#include <memory>
#include <stdexcept>

namespace Zanvo::Common {

namespace {
std::unique_ptr<RoutineRunner> s_runner;
}

RoutineRunner& RoutineUtil::Runner() {
    // Checked before the lookup, so leaving play mode makes this throw even when a runner already
    // exists.
    if (!PlayMode::IsPlaying()) {
        throw std::logic_error("RoutineUtil::StartRoutine must be called in play mode, or objects will leak");
    }
    if (!s_runner) {
        s_runner = std::make_unique<RoutineRunner>();
    }
    return *s_runner;
}

bool RoutineUtil::HasRunner() {
    return s_runner != nullptr;
}

RoutineHandle RoutineUtil::StartRoutine(Routine routine) {
    return Runner().StartRoutine(std::move(routine));
}

void RoutineUtil::StopRoutine(const Routine& routine) {
    if (s_runner && routine) {
        s_runner->StopRoutine(routine);
    }
}

void RoutineUtil::StopRoutine(const RoutineHandle& handle) {
    if (s_runner && handle) {
        s_runner->StopRoutine(handle);
    }
}

RoutineHandle RoutineUtil::WaitForAll(std::vector<WaitInstruction> instructions, RoutineRunner* runner) {
    Routine routine([instructions = std::move(instructions), next = std::size_t{0}](
                        RoutineRunner&) mutable -> std::optional<WaitInstruction> {
        // Each step hands out one instruction, and the step after the last ends the routine. An
        // empty list ends in the first step, so the returned handle is already done.
        if (next < instructions.size()) {
            return instructions[next++];
        }
        return std::nullopt;
    });
    return runner != nullptr ? runner->StartRoutine(std::move(routine)) : StartRoutine(std::move(routine));
}

RoutineHandle RoutineUtil::WaitForAll(std::vector<WaitInstruction> instructions) {
    return WaitForAll(std::move(instructions), nullptr);
}

Routine RoutineUtil::WaitForRealSeconds(double seconds) {
    return Routine([seconds, started = false, end = 0.0](RoutineRunner& runner) mutable -> std::optional<WaitInstruction> {
        // The end is fixed in the first step because only then is the runner, and so its clock,
        // known. Started at real time 5 with 2 seconds, it ends in the first Update that reaches
        // 7.
        if (!started) {
            started = true;
            end = runner.RealTime() + seconds;
        }
        if (runner.RealTime() < end) {
            return WaitInstruction::NextFrame();
        }
        return std::nullopt;
    });
}

Routine RoutineUtil::ExecuteActionNextFrame(Action action) {
    return Routine([action = std::move(action), waited = false](RoutineRunner&) mutable -> std::optional<WaitInstruction> {
        // StartRoutine runs this first step at once, so the wait is what delays the action until
        // EndOfFrame.
        if (!waited) {
            waited = true;
            return WaitInstruction::EndOfFrame();
        }
        if (action) {
            action();
        }
        return std::nullopt;
    });
}

void RoutineUtil::Update(double deltaTime, double unscaledDeltaTime) {
    if (s_runner) {
        s_runner->Update(deltaTime, unscaledDeltaTime);
    }
}

void RoutineUtil::EndOfFrame() {
    if (s_runner) {
        s_runner->EndOfFrame();
    }
}

void RoutineUtil::DestroyRunner() {
    if (s_runner) {
        // Marks the routines as done first, so that handles still held elsewhere don't report them
        // as running forever.
        s_runner->StopAllRoutines();
        s_runner.reset();
    }
}

}  // namespace Zanvo::Common
