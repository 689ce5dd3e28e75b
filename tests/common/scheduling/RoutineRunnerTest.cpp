/*
 * Checks a runner that steps routines along with the frame: a routine runs up to its first wait
 * when started, and later calls to Update or EndOfFrame resume it once that wait is over. Update
 * takes game time and real time separately, so the tests can move one clock and hold the other. A
 * scripted routine logs each resumption, which makes the order visible. The later tests cover
 * ready-made routines and the shared runner, which is static and is destroyed around its tests.
 */
#include "common/scheduling/RoutineRunner.h"

#include "common/scheduling/PlayMode.h"
#include "common/scheduling/RoutineUtil.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace Zanvo::Common {
namespace {

// A routine that logs each resumption and then waits as listed.
Routine Scripted(std::vector<std::string>& log, std::string name, std::vector<WaitInstruction> waits) {
    // The position is captured by value in a mutable lambda, so it persists between resumptions,
    // whereas the log is held by reference and must outlive the routine. With n waits the routine
    // is resumed n + 1 times: one wait logs name0 at the start and name1 at the end.
    return Routine([&log, name, waits, next = std::size_t{0}](RoutineRunner&) mutable -> std::optional<WaitInstruction> {
        log.push_back(name + std::to_string(next));
        if (next < waits.size()) {
            return waits[next++];
        }
        // Returning no wait ends the routine.
        return std::nullopt;
    });
}

TEST(RoutineRunnerTest, EachWaitResumesAtItsPointOfTheFrame) {
    RoutineRunner runner;
    std::vector<std::string> log;
    runner.StartRoutine(Scripted(log, "next", {WaitInstruction::NextFrame()}));
    runner.StartRoutine(Scripted(log, "end", {WaitInstruction::EndOfFrame()}));
    runner.StartRoutine(Scripted(log, "game", {WaitInstruction::ForSeconds(0.25)}));
    runner.StartRoutine(Scripted(log, "real", {WaitInstruction::ForRealSeconds(0.25)}));
    EXPECT_EQ(log, (std::vector<std::string>{"next0", "end0", "game0", "real0"})) << "started at once";
    log.clear();

    // Just the next-frame wait is over: 0.1 of game time is short of 0.25, the real clock has not
    // moved, and the end-of-frame wait needs its own call.
    runner.Update(0.1, 0.0);  // time scale 1 with a stalled real clock is enough to tell them apart
    EXPECT_EQ(log, std::vector<std::string>{"next1"});
    runner.EndOfFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"next1", "end1"}));
    log.clear();

    // Game time now adds up to 0.1 + 0.2 = 0.3, past the 0.25 asked for, while real time is still
    // 0.
    runner.Update(0.2, 0.0);
    EXPECT_EQ(log, std::vector<std::string>{"game1"});
    runner.Update(0.0, 0.3);  // paused game, real time goes on
    EXPECT_EQ(log, (std::vector<std::string>{"game1", "real1"}));
    // Finished routines are dropped from the runner, so none of the four is left.
    EXPECT_EQ(runner.RoutineCount(), 0);
}

TEST(RoutineRunnerTest, AWaitingRoutineResumesOnceThePerFramePassIsOver) {
    RoutineRunner runner;
    std::vector<std::string> log;
    // Each resumption waits for the next frame again: one step per Update, never two.
    runner.StartRoutine(Scripted(log, "r", {WaitInstruction::NextFrame(), WaitInstruction::NextFrame()}));
    runner.Update(0.1, 0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"r0", "r1"}));
}

TEST(RoutineRunnerTest, ARoutineCanWaitForAnother) {
    RoutineRunner runner;
    std::vector<std::string> log;
    const RoutineHandle inner = runner.StartRoutine(Scripted(log, "inner", {WaitInstruction::ForSeconds(1)}));
    runner.StartRoutine(Scripted(log, "outer", {WaitInstruction::ForRoutine(inner)}));
    // The inner routine waits for 1 second: 0.5 is not enough, and the next update brings it to
    // 1.1.
    runner.Update(0.5, 0.5);
    EXPECT_FALSE(inner.IsDone());
    runner.Update(0.6, 0.6);
    EXPECT_TRUE(inner.IsDone());
    // One more update leaves the outer routine room to notice that the inner one is done,
    // whichever of the two is visited first in a pass.
    runner.Update(0.1, 0.1);
    EXPECT_EQ(log.back(), "outer1");
}

TEST(RoutineRunnerTest, StopByRoutineOrByHandle) {
    RoutineRunner runner;
    std::vector<std::string> log;
    // Kept in a variable because stopping by routine needs the same Routine that was started.
    const Routine shared = Scripted(log, "s", {WaitInstruction::NextFrame(), WaitInstruction::NextFrame()});
    const RoutineHandle byHandle = runner.StartRoutine(Scripted(log, "h", {WaitInstruction::NextFrame()}));
    runner.StartRoutine(shared);
    runner.StopRoutine(shared);
    runner.StopRoutine(byHandle);
    // An empty routine and an empty handle match nothing, so stopping them is harmless.
    runner.StopRoutine(Routine());
    runner.StopRoutine(RoutineHandle());
    // Both routines already logged their first step when they started; clearing leaves just what
    // the update might add.
    log.clear();
    runner.Update(1, 1);
    EXPECT_TRUE(log.empty());
    // A stopped routine counts as done, so anything that waits on its handle is not held up
    // forever.
    EXPECT_TRUE(byHandle.IsDone());
    EXPECT_EQ(runner.RoutineCount(), 0);
}

TEST(RoutineRunnerTest, ARoutineThatThrowsEndsAloneAndTheErrorComesAfterThePass) {
    RoutineRunner runner;
    std::vector<std::string> log;
    int resumed = 0;
    // The first call happens inside StartRoutine, so the routine waits a frame there and throws on
    // its second call, in the middle of an update pass.
    runner.StartRoutine(Routine([&, started = false](RoutineRunner&) mutable -> std::optional<WaitInstruction> {
        if (!started) {
            started = true;
            return WaitInstruction::NextFrame();
        }
        ++resumed;
        throw std::runtime_error("routine failed");
    }));
    runner.StartRoutine(Scripted(log, "other", {WaitInstruction::NextFrame()}));
    // The error reaches the caller only after the pass, which is why the other routine, started
    // later, has still been resumed.
    EXPECT_THROW(runner.Update(0.1, 0.1), std::runtime_error);
    EXPECT_EQ(log.back(), "other1");
    // The failed routine was removed, so it neither throws again nor runs a second time.
    EXPECT_NO_THROW(runner.Update(0.1, 0.1));
    EXPECT_EQ(resumed, 1);
}

TEST(RoutineUtilTest, ReadyMadeRoutinesAndWaitForAll) {
    // A shared runner left over from another test would spoil the HasRunner check below.
    RoutineUtil::DestroyRunner();
    RoutineRunner runner;

    const RoutineHandle real = runner.StartRoutine(RoutineUtil::WaitForRealSeconds(1));
    int actions = 0;
    runner.StartRoutine(RoutineUtil::ExecuteActionNextFrame([&] { ++actions; }));
    const RoutineHandle all = RoutineUtil::WaitForAll(
        {WaitInstruction::ForSeconds(0.5), WaitInstruction::ForSeconds(0.5)}, &runner);
    EXPECT_FALSE(RoutineUtil::HasRunner()) << "a given runner is used, not the shared one";

    // 0.6 seconds ends the first 0.5 wait and starts the second, which counts from here; the time
    // left over is not credited to it.
    runner.Update(0.6, 0.0);
    EXPECT_EQ(actions, 0) << "not before the end of the frame";
    runner.EndOfFrame();
    EXPECT_EQ(actions, 1);
    EXPECT_FALSE(all.IsDone()) << "the second instruction starts after the first";
    runner.Update(0.6, 0.0);
    EXPECT_TRUE(all.IsDone());
    EXPECT_FALSE(real.IsDone()) << "game time does not count as real time";
    // Only real time moves now, and it reaches the 1 second that two updates of game time did not
    // contribute to.
    runner.Update(0.0, 1.0);
    EXPECT_TRUE(real.IsDone());
}

TEST(RoutineUtilTest, TheSharedRunnerRefusesToStartOutsidePlayMode) {
    RoutineUtil::DestroyRunner();
    RoutineUtil::StopRoutine(RoutineHandle());  // no runner: nothing happens
    PlayMode::SetPlaying(false);
    // Starting on the shared runner throws outside play mode, and the check below shows that no
    // runner was created on the way.
    EXPECT_THROW(RoutineUtil::StartRoutine(RoutineUtil::WaitForRealSeconds(1)), std::logic_error);
    PlayMode::SetPlaying(true);
    EXPECT_FALSE(RoutineUtil::HasRunner());

    // Without a runner argument the shared one is used, and it is created on this first use.
    const RoutineHandle handle = RoutineUtil::WaitForAll({WaitInstruction::NextFrame()});
    EXPECT_TRUE(RoutineUtil::HasRunner());
    RoutineUtil::StopRoutine(handle);
    EXPECT_TRUE(handle.IsDone());
    // Leaves no shared runner behind for later tests.
    RoutineUtil::DestroyRunner();
}

}  // namespace
}  // namespace Zanvo::Common
