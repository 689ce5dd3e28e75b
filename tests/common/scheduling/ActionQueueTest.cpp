/*
 * Checks a queue of asynchronous steps, each of which receives a done-callback and reports its own
 * end through it. Sequential runs start a step when the previous one is done; parallel runs start
 * all of them and wait for the last. Most tests use steps that either finish at once or leave
 * their callback with the test, which then fires it late, twice, after a clear or after the queue
 * is gone. The rules checked are that a run calls back once, a second run cannot start over a
 * first, and stale callbacks have no effect.
 */
#include "common/scheduling/ActionQueue.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Zanvo::Common {
namespace {

// Steps that finish at once, and steps whose done-callbacks the test keeps and calls later.
struct Steps {
    std::vector<std::string> calls;
    // Holds callbacks in the order their steps started. They are never removed, so a test can call
    // the same one again by its index.
    std::vector<Action> pending;

    // The returned step keeps a pointer to this object, so the Steps must outlive any run that
    // uses it; the tests declare it before the queue.
    ActionQueue::Step Immediate(std::string name) {
        return [this, name](Action done) {
            calls.push_back(name);
            done();
        };
    }
    ActionQueue::Step Deferred(std::string name) {
        return [this, name](Action done) {
            calls.push_back(name);
            pending.push_back(std::move(done));
        };
    }
};

TEST(ActionQueueTest, RunSequentiallyRunsEachStepAfterThePreviousOneIsDone) {
    Steps steps;
    ActionQueue queue;
    int callbacks = 0;
    queue.AddAction(steps.Immediate("a"));
    queue.AddAction(steps.Deferred("b"));
    queue.AddAction(steps.Immediate("c"));
    // Step a finishes inside this call, b starts and holds its callback back, so the run stops
    // there with c still waiting.
    queue.RunSequentially([&] { ++callbacks; });
    EXPECT_EQ(steps.calls, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(queue.IsRunning());

    // A step added while a sequential run is under way joins that run, and the final callback
    // waits for it too.
    queue.AddAction(steps.Immediate("added during the run"));
    // Finishing b lets c and the added step run inside this call, since both finish at once.
    steps.pending.at(0)();
    steps.pending.at(0)();  // a second call of the same done-callback counts once
    EXPECT_EQ(steps.calls, (std::vector<std::string>{"a", "b", "c", "added during the run"}));
    EXPECT_EQ(callbacks, 1);
    EXPECT_FALSE(queue.IsRunning());
    EXPECT_EQ(queue.Count(), 0);
}

TEST(ActionQueueTest, FiftyThousandStepsThatFinishAtOnceRunInALoop) {
    // If each done-callback started the next step by a nested call, this many steps would pile up
    // on the stack; the count is there to make such recursion show.
    constexpr int STEPS = 50'000;
    for (const bool parallel : {false, true}) {
        ActionQueue queue;
        int calls = 0;
        int callbacks = 0;
        for (int i = 0; i < STEPS; ++i) {
            queue.AddAction([&](Action done) {
                ++calls;
                done();
            });
        }
        if (parallel) {
            queue.RunParallel([&] { ++callbacks; });
        } else {
            queue.RunSequentially([&] { ++callbacks; });
        }
        EXPECT_EQ(calls, STEPS) << parallel;
        EXPECT_EQ(callbacks, 1) << parallel;
        EXPECT_FALSE(queue.IsRunning());
    }
}

TEST(ActionQueueTest, ARunStartedWhileAnotherIsUnderWayDoesNothing) {
    enum class Kind { Sequential, Parallel };
    for (const Kind first : {Kind::Sequential, Kind::Parallel}) {
        // All four pairings are tried, because a run of either kind has to block a run of either
        // kind.
        for (const Kind second : {Kind::Sequential, Kind::Parallel}) {
            Steps steps;
            ActionQueue queue;
            int firstCallbacks = 0;
            int secondCallbacks = 0;
            queue.AddAction(steps.Deferred("x"));
            auto run = [&](Kind kind, int& counter) {
                if (kind == Kind::Sequential) {
                    queue.RunSequentially([&] { ++counter; });
                } else {
                    queue.RunParallel([&] { ++counter; });
                }
            };
            run(first, firstCallbacks);
            // This step is ready to run, so y would show up in the calls if the second request
            // started anything.
            queue.AddAction(steps.Immediate("y"));
            run(second, secondCallbacks);
            EXPECT_EQ(steps.calls, std::vector<std::string>{"x"});
            steps.pending.at(0)();
            // The refused run's callback is dropped for good, not kept until the first run ends.
            EXPECT_EQ(secondCallbacks, 0);
            EXPECT_EQ(firstCallbacks, 1);
        }
    }
}

TEST(ActionQueueTest, AnEmptyQueueCallsTheCallbackAtOnceAndStaysIdle) {
    ActionQueue queue;
    int callbacks = 0;
    // With nothing to wait for, the callback comes before the call returns, so a caller is not
    // left waiting for a step that never reports.
    queue.RunParallel([&] { ++callbacks; });
    EXPECT_EQ(callbacks, 1);
    EXPECT_FALSE(queue.IsRunning());
    queue.RunSequentially([&] { ++callbacks; });
    EXPECT_EQ(callbacks, 2);
    EXPECT_FALSE(queue.IsRunning());
    queue.RunParallel();  // no callback at all
    queue.RunSequentially();
}

TEST(ActionQueueTest, RunParallelCallsBackAfterTheLastDistinctDoneCallback) {
    Steps steps;
    ActionQueue queue;
    int callbacks = 0;
    queue.AddAction(steps.Deferred("a"));
    queue.AddAction(steps.Deferred("b"));
    queue.AddAction(steps.Immediate("c"));
    queue.RunParallel([&] { ++callbacks; });
    EXPECT_EQ(steps.calls, (std::vector<std::string>{"a", "b", "c"}));
    // A parallel run takes its steps out of the queue when it starts them, so the count is 0
    // although a and b are still unfinished.
    EXPECT_EQ(queue.Count(), 0);
    steps.pending.at(0)();
    steps.pending.at(0)();  // the same step twice is still one step
    EXPECT_EQ(callbacks, 0);
    // The callback depends on distinct steps being done: c finished at once, a counted once
    // despite two calls, and b is the last of the three.
    steps.pending.at(1)();
    EXPECT_EQ(callbacks, 1);
    EXPECT_FALSE(queue.IsRunning());
}

TEST(ActionQueueTest, ClearDuringARunIgnoresTheClearedRunsDoneCallbacks) {
    for (const bool parallel : {false, true}) {
        SCOPED_TRACE(parallel ? "parallel" : "sequential");
        Steps steps;
        ActionQueue queue;
        int oldCallbacks = 0;
        int newCallbacks = 0;
        auto run = [&](int& counter) {
            if (parallel) {
                queue.RunParallel([&] { ++counter; });
            } else {
                queue.RunSequentially([&] { ++counter; });
            }
        };
        queue.AddAction(steps.Deferred("old 1"));
        queue.AddAction(steps.Deferred("old 2"));
        run(oldCallbacks);
        // Clearing drops the waiting steps and also abandons the run, so the queue is idle and can
        // start a new run while old callbacks are still held elsewhere.
        queue.Clear();
        EXPECT_FALSE(queue.IsRunning());
        EXPECT_EQ(queue.Count(), 0);

        queue.AddAction(steps.Deferred("new"));
        queue.AddAction(steps.Immediate("new, at once"));
        run(newCallbacks);
        // A sequential run had started only the first old step, a parallel run both. This is
        // therefore also the index at which the new run's callback was stored.
        const std::size_t oldPending = parallel ? 2 : 1;
        for (std::size_t i = 0; i < oldPending; ++i) {
            steps.pending.at(i)();  // late done-callbacks of the cleared run
        }
        // If a late callback were credited to the new run, it would finish or advance that run
        // before its own deferred step was done.
        EXPECT_EQ(newCallbacks, 0);
        EXPECT_TRUE(queue.IsRunning());
        steps.pending.at(oldPending)();
        EXPECT_EQ(newCallbacks, 1);
        EXPECT_EQ(oldCallbacks, 0);
        // In the sequential case this step starts only after the new deferred one; in both cases
        // it must run exactly once, however many old callbacks came in.
        EXPECT_EQ(std::count(steps.calls.begin(), steps.calls.end(), "new, at once"), 1);
    }
}

TEST(ActionQueueTest, ClearFromInsideAStepStopsTheRun) {
    for (const bool parallel : {false, true}) {
        ActionQueue queue;
        std::vector<std::string> calls;
        int callbacks = 0;
        queue.AddAction([&](Action done) {
            calls.push_back("clears");
            // The step clears the queue and then still reports done, so the queue has to cope with
            // its run vanishing while a step is on the stack. Neither the second step nor the
            // final callback may follow.
            queue.Clear();
            done();
        });
        queue.AddAction([&](Action done) {
            calls.push_back("second");
            done();
        });
        if (parallel) {
            queue.RunParallel([&] { ++callbacks; });
        } else {
            queue.RunSequentially([&] { ++callbacks; });
        }
        EXPECT_EQ(calls, std::vector<std::string>{"clears"}) << parallel;
        EXPECT_EQ(callbacks, 0);
        EXPECT_FALSE(queue.IsRunning());
    }
}

TEST(ActionQueueTest, AFinalCallbackThatStartsANewParallelRunNeverRerunsOldSteps) {
    ActionQueue queue;
    std::vector<std::string> calls;
    int secondCallbacks = 0;
    for (const char* name : {"one", "two"}) {
        queue.AddAction([&, name](Action done) {
            calls.push_back(name);
            done();
        });
    }
    // The final callback adds a step and starts a run on the same queue. This works only if the
    // first run has already let go of its steps and is no longer marked as running; otherwise one
    // and two would run again or the new run would be refused.
    queue.RunParallel([&] {
        queue.AddAction([&](Action done) {
            calls.push_back("three");
            done();
        });
        queue.RunParallel([&] { ++secondCallbacks; });
    });
    EXPECT_EQ(calls, (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(secondCallbacks, 1);
    EXPECT_EQ(queue.Count(), 0);
}

TEST(ActionQueueTest, AddAllActionsFromQueueAppendsInOrderAndLeavesTheOtherQueue) {
    Steps steps;
    ActionQueue first;
    ActionQueue second;
    first.AddAction(steps.Immediate("1"));
    second.AddAction(steps.Immediate("2"));
    second.AddAction(steps.Immediate("3"));
    first.AddAllActionsFromQueue(second);
    // Appending a queue to itself must add only the steps present at the start: three become six,
    // and the loop must not chase its own growing end.
    first.AddAllActionsFromQueue(first);
    // The source queue keeps its two steps, so appending does not move them out.
    EXPECT_EQ(second.Count(), 2);
    EXPECT_EQ(first.Count(), 6);
    first.RunSequentially();
    EXPECT_EQ(steps.calls, (std::vector<std::string>{"1", "2", "3", "1", "2", "3"}));
}

TEST(ActionQueueTest, AddAndRunSequentiallyStartsARunWithoutCallback) {
    Steps steps;
    ActionQueue queue;
    queue.AddAndRunSequentially(steps.Deferred("a"));
    // The run is still waiting for a, so b is queued behind it and does not start yet.
    queue.AddAndRunSequentially(steps.Immediate("b"));  // joins the run under way
    EXPECT_EQ(steps.calls, std::vector<std::string>{"a"});
    steps.pending.at(0)();
    EXPECT_EQ(steps.calls, (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(queue.IsRunning());
    // An empty function is refused when it is added, not later when the run would try to call it.
    EXPECT_THROW(queue.AddAction({}), std::invalid_argument);
}

TEST(ActionQueueTest, ADoneCallbackThatOutlivesItsQueueDoesNothing) {
    Steps steps;
    int callbacks = 0;
    {
        // The queue is destroyed at the end of this scope while step a is unfinished; its
        // done-callback survives in steps.pending.
        auto queue = std::make_unique<ActionQueue>();
        queue->AddAction(steps.Deferred("a"));
        queue->AddAction(steps.Immediate("b"));
        queue->RunSequentially([&] { ++callbacks; });
    }
    // Calling it now must not touch the destroyed queue: b does not start and the final callback
    // stays silent.
    steps.pending.at(0)();
    EXPECT_EQ(steps.calls, std::vector<std::string>{"a"});
    EXPECT_EQ(callbacks, 0);
}

}  // namespace
}  // namespace Zanvo::Common
