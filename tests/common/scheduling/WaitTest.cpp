/*
 * Checks waits that end by a time limit or by a condition, driven frame by frame through a
 * RoutineRunner so that no real time passes. A wait is configured, started on a runner and then
 * advanced by Update, which takes a scaled and an unscaled step. The tests then read isDone and
 * didTimeout to see whether and why it ended.
 */
#include "common/scheduling/Wait.h"

#include "common/scheduling/RoutineRunner.h"
#include "common/scheduling/RoutineUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <utility>
#include <string>
#include <vector>

namespace Zanvo::Common {
namespace {

constexpr double FRAME = 0.05;

// Runs frames until the wait is done; the time on the wait's own clock when it ended.
std::optional<double> RunUntilDone(RoutineRunner& runner, const std::shared_ptr<Wait::Config>& config,
                                   TimeOption clock, double scaledPerFrame, double unscaledPerFrame,
                                   const std::function<void(double now)>& beforeFrame = {}) {
    // At the 0.05 second step of the chosen clock, 400 frames are 20 seconds, far beyond the
    // longest expected wait of 4. A wait that hangs therefore gives an empty result instead of an
    // endless loop.
    for (int frame = 0; frame < 400 && !config->isDone; ++frame) {
        const double now = clock == TimeOption::UnscaledTime ? runner.RealTime() : runner.Time();
        if (beforeFrame) {
            // Passes the time the coming update will reach, so a condition evaluated during that
            // frame sees the new time and not the old one.
            beforeFrame(now + (clock == TimeOption::UnscaledTime ? unscaledPerFrame : scaledPerFrame));
        }
        runner.Update(scaledPerFrame, unscaledPerFrame);
    }
    if (!config->isDone) {
        return std::nullopt;
    }
    return clock == TimeOption::UnscaledTime ? runner.RealTime() : runner.Time();
}

struct PauseCase {
    const char* name;
    TimeOption clock;
    std::vector<std::pair<double, double>> pauses;  // the pause condition holds on [from, to)
    // The two-second limit plus the pauses that fall inside the wait. Pauses of one second from
    // 0.0 and from 1.5 give 2 + 1 + 1 = 4, while a pause from 5.0 comes after the end and adds
    // nothing.
    double expectedEnd;
};

TEST(WaitTest, APausedSecondIsNotCountedOnTheChosenClock) {
    const std::vector<PauseCase> cases = {
        {"game time, pause in between", TimeOption::ScaledTime, {{0.5, 1.5}}, 3.0},
        {"real time, pause in between", TimeOption::UnscaledTime, {{0.5, 1.5}}, 3.0},
        {"two pauses, the first from the very start", TimeOption::ScaledTime, {{0.0, 1.0}, {1.5, 2.5}}, 4.0},
        {"no pause inside the limit", TimeOption::ScaledTime, {{5.0, 6.0}}, 2.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RoutineRunner runner;
        double now = 0;
        auto timeConfig = Wait::For(2);
        auto config = c.clock == TimeOption::UnscaledTime ? timeConfig.UnscaledSeconds() : timeConfig.ScaledSeconds();
        // Reads the local time variable by reference; the callback given to RunUntilDone sets it
        // before each frame.
        config->PauseWhile([&] {
            return std::any_of(c.pauses.begin(), c.pauses.end(),
                               [&](const auto& pause) { return now >= pause.first && now < pause.second; });
        });
        config->StartRoutineOn(runner);
        // The other clock runs at a different speed, so reading the wrong one shows.
        const double scaled = c.clock == TimeOption::ScaledTime ? FRAME : FRAME / 4;
        const double unscaled = c.clock == TimeOption::UnscaledTime ? FRAME : FRAME / 4;
        const auto end = RunUntilDone(runner, config, c.clock, scaled, unscaled, [&](double next) { now = next; });
        ASSERT_TRUE(end.has_value());
        // A wait can end only on a frame, and pause edges fall between frames too, so 2.5 frames,
        // or 0.125 seconds, are allowed.
        EXPECT_NEAR(*end, c.expectedEnd, 2.5 * FRAME);
        EXPECT_TRUE(config->didTimeout);
    }
}

TEST(WaitTest, AWhileConditionFalseAtTheStartEndsTheWaitInTheSameFrame) {
    RoutineRunner runner;
    std::vector<std::string> calls;
    auto config = Wait::While([] { return false; })
                      ->ThenInvoke([&] { calls.push_back("plain"); })
                      ->ThenInvoke([&](const std::shared_ptr<Wait::Config>&) { calls.push_back("with config"); });
    config->StartRoutineOn(runner);
    // No update has run yet, so the start itself evaluated the condition and called the action. Of
    // the two actions given, only the plain one is expected to run.
    EXPECT_EQ(calls, std::vector<std::string>{"plain"});
    EXPECT_TRUE(config->isDone);
    EXPECT_FALSE(config->didTimeout);
    EXPECT_EQ(runner.RoutineCount(), 0);
}

TEST(WaitTest, TheConfigActionReceivesTheFinishedConfig) {
    RoutineRunner runner;
    bool sawDone = false;
    bool sawTimeout = false;
    auto config = Wait::For(0.1f)->ThenInvoke([&](const std::shared_ptr<Wait::Config>& finished) {
        // Both flags must be set before the action is called, since it reads them from the config
        // it receives.
        sawDone = finished->isDone;
        sawTimeout = finished->didTimeout;
    });
    config->StartRoutineOn(runner);
    ASSERT_TRUE(RunUntilDone(runner, config, TimeOption::ScaledTime, FRAME, FRAME).has_value());
    EXPECT_TRUE(sawDone);
    EXPECT_TRUE(sawTimeout);
}

TEST(WaitTest, AWhileConditionThatTurnsFalseEndsTheWaitWithoutTimeout) {
    RoutineRunner runner;
    int frames = 0;
    auto config = Wait::For(10)->While([&] { return frames < 5; });
    config->StartRoutineOn(runner);
    while (frames < 10 && !config->isDone) {
        // Counted before the update, so the condition first reads false in the fifth frame. That
        // is 0.25 seconds in, well short of the ten-second limit.
        ++frames;
        runner.Update(FRAME, FRAME);
    }
    EXPECT_TRUE(config->isDone);
    EXPECT_FALSE(config->didTimeout);
    EXPECT_EQ(frames, 5);
}

TEST(WaitTest, NoTimeLimitAndNoConditionNeverEnds) {
    RoutineRunner runner;
    int calls = 0;
    // A limit of zero means no limit, not an immediate end, so 200 one-second frames leave the
    // routine running.
    auto config = Wait::For(0)->ThenInvoke([&] { ++calls; });
    config->StartRoutineOn(runner);
    for (int frame = 0; frame < 200; ++frame) {
        runner.Update(1, 1);
    }
    EXPECT_FALSE(config->isDone);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(runner.RoutineCount(), 1);
}

TEST(WaitTest, StartRoutineUsesTheSharedRunner) {
    // Drops a runner left by earlier code, so that finding one below shows that StartRoutine
    // created it.
    RoutineUtil::DestroyRunner();
    auto config = Wait::For(0.2f);
    const RoutineHandle handle = config->StartRoutine();
    ASSERT_TRUE(RoutineUtil::HasRunner());
    // Ten frames make 0.5 seconds, comfortably more than the 0.2 second wait.
    for (int frame = 0; frame < 10; ++frame) {
        RoutineUtil::Update(FRAME, FRAME);
    }
    EXPECT_TRUE(config->isDone);
    EXPECT_TRUE(handle.IsDone());
    RoutineUtil::DestroyRunner();
}

}  // namespace
}  // namespace Zanvo::Common
