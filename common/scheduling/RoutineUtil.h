#pragma once

#include "common/scheduling/Action.h"
#include "common/scheduling/RoutineRunner.h"

#include <vector>

namespace Zanvo::Common {

// Routines on one shared runner, created on first use and kept for the whole game. The owner
// drives it with Update and EndOfFrame once per frame. Main thread only.
class RoutineUtil {
public:
    // Throws std::logic_error outside play mode (the runner would leak).
    static RoutineHandle StartRoutine(Routine routine);
    // Nothing happens without a runner or for an empty argument.
    static void StopRoutine(const Routine& routine);
    static void StopRoutine(const RoutineHandle& handle);

    // Waits for each instruction in turn, in list order, and ends after the last. Started on
    // the given runner, or on the shared one when it is null.
    static RoutineHandle WaitForAll(std::vector<WaitInstruction> instructions, RoutineRunner* runner);
    static RoutineHandle WaitForAll(std::vector<WaitInstruction> instructions);

    // Routines for the caller to start.
    // Waits frame by frame until real time reaches its start plus the seconds; the time
    // scale does not affect it.
    static Routine WaitForRealSeconds(double seconds);
    // Calls the action at the end of the current frame, after drawing.
    static Routine ExecuteActionNextFrame(Action action);

    // The shared runner, created when missing (same play-mode rule as StartRoutine).
    static RoutineRunner& Runner();
    static bool HasRunner();
    // Forwards to the shared runner when there is one.
    static void Update(double deltaTime, double unscaledDeltaTime);
    static void EndOfFrame();
    // Stops every routine of the shared runner and forgets it (end of the game).
    static void DestroyRunner();
};

}  // namespace Zanvo::Common
