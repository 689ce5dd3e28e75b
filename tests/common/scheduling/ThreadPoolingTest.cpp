/*
 * Checks that work runs on worker threads while callbacks, progress actions and errors come back
 * on the main thread, at a pump. A typical test queues work, waits with WaitForWorkers or pumps
 * with PumpUntil, and then pumps once more so that a second delivery would show up in its
 * counters. Work items capture locals of the test by reference, so they must be finished before
 * those locals go away. State touched on workers is atomic or locked, while state touched only in
 * pumped actions is plain.
 */
#include "common/scheduling/ThreadPooling.h"

#include "common/scheduling/PumpDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <numeric>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace Zanvo::Common {
namespace {

using Testing::PumpUntil;
using Testing::WaitForWorkers;

class ThreadPoolingTest : public ::testing::Test {
protected:
    // Workers must be idle before the pump is destroyed, otherwise an item still running could
    // carry over into the next test.
    void TearDown() override {
        ASSERT_TRUE(WaitForWorkers());
        ThreadPooling::Destroy();
    }

    // The fixture is built on the thread that runs the test body, so this is also the thread that
    // calls Pump.
    const std::thread::id mainThread = std::this_thread::get_id();
};

TEST_F(ThreadPoolingTest, WorkRunsOnAWorkerAndItsCallbackOnceOnTheMainThreadAtThePump) {
    // Written on a worker, hence atomic. The two variables below are written only inside the pump,
    // on this thread, and need no protection.
    std::atomic<bool> ranOnWorker{false};
    int callbacks = 0;
    bool callbackOnMain = false;
    ThreadPooling::QueueUserWorkItem([&] { ranOnWorker = std::this_thread::get_id() != mainThread; },
                                     [&] {
                                         ++callbacks;
                                         callbackOnMain = std::this_thread::get_id() == mainThread;
                                     });
    ASSERT_TRUE(WaitForWorkers());
    EXPECT_EQ(callbacks, 0) << "callbacks wait for the pump";
    ThreadPooling::Pump();
    // The second pump would raise the count to 2 if the first had left the callback queued.
    ThreadPooling::Pump();
    EXPECT_TRUE(ranOnWorker);
    EXPECT_EQ(callbacks, 1);
    EXPECT_TRUE(callbackOnMain);
}

TEST_F(ThreadPoolingTest, ProgressActionsRunOnTheMainThreadInOrderBeforeTheCallback) {
    std::vector<std::string> seen;
    bool allOnMain = true;
    // Builds an action that notes its name when it runs. The name is copied because the parameter
    // is gone by the time the pump calls the action, and the flag stays false after a single run
    // on another thread.
    auto record = [&](std::string what) {
        return [&, what] {
            allOnMain = allOnMain && std::this_thread::get_id() == mainThread;
            seen.push_back(what);
        };
    };
    ThreadPooling::QueueUserWorkItemWithProgress(
        [&](const ProgressDelegate& progress) {
            progress(record("1"));
            progress({});  // nothing to run: never reaches the pump
            progress(record("2"));
        },
        record("done"));
    // The worker may still be posting while this pumps, so the three entries can arrive over
    // several pumps. Their order must hold all the same.
    ASSERT_TRUE(PumpUntil([&] { return seen.size() == 3; }));
    ThreadPooling::Pump();
    EXPECT_EQ(seen, (std::vector<std::string>{"1", "2", "done"}));
    EXPECT_TRUE(allOnMain);
}

TEST_F(ThreadPoolingTest, NoCallbackIsFineAndLeavesNothingForThePump) {
    std::atomic<int> ran{0};
    ThreadPooling::QueueUserWorkItem([&] { ++ran; });
    ThreadPooling::QueueUserWorkItemWithProgress([&](const ProgressDelegate&) { ++ran; });
    ASSERT_TRUE(WaitForWorkers());
    EXPECT_NO_THROW(ThreadPooling::Pump());
    EXPECT_EQ(ran, 2);
}

TEST_F(ThreadPoolingTest, AFailingTaskSkipsItsCallbackAndThePumpRaisesItsErrorOnce) {
    int callbacks = 0;
    ThreadPooling::QueueUserWorkItem([] { throw std::runtime_error("disk on fire"); }, [&] { ++callbacks; });
    // The error has to be stored before the single pump below, or that pump would find nothing to
    // raise.
    ASSERT_TRUE(WaitForWorkers());
    try {
        ThreadPooling::Pump();
        FAIL() << "the pump must raise the task's error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "disk on fire");
    }
    EXPECT_NO_THROW(ThreadPooling::Pump());
    EXPECT_EQ(callbacks, 0);
}

TEST_F(ThreadPoolingTest, AnActionThatThrowsDoesNotDropTheRestOfTheBatch) {
    std::vector<std::string> seen;
    ThreadPooling::QueueUserWorkItemWithProgress(
        [&](const ProgressDelegate& progress) {
            progress([&] { seen.push_back("first"); });
            progress([] { throw std::logic_error("bad progress"); });
            progress([&] { seen.push_back("after the error"); });
        },
        [&] { seen.push_back("callback"); });
    ThreadPooling::QueueUserWorkItem([] { throw std::runtime_error("worker error"); });
    // Waiting here puts the three actions, the callback and the second item's error in place
    // before the first pump, which makes the order of the two errors predictable.
    ASSERT_TRUE(WaitForWorkers());
    // The two exception types are unrelated, so if the worker's error came first it would pass
    // this handler and fail the test.
    try {
        ThreadPooling::Pump();
        FAIL() << "the pump must report the action's error after the batch";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "bad progress");
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "after the error", "callback"}));
    try {
        ThreadPooling::Pump();
        FAIL() << "the work item's error comes at the next pump";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "worker error");
    }
    EXPECT_NO_THROW(ThreadPooling::Pump()) << "an error is raised once";
}

// One range for the loop. The bounds may come in either order; the lower one is visited and the
// higher one is not, so 10 to 5 expects 5, 6, 7, 8, 9.
struct ForCase {
    std::int32_t start;
    std::int32_t end;
    std::vector<std::int32_t> expected;  // sorted
};

// Unlike the ranges under test, this includes both ends: Span(5, 9) holds five values. It is empty
// when from is greater than to.
std::vector<std::int32_t> Span(std::int32_t from, std::int32_t to) {
    std::vector<std::int32_t> values;
    for (std::int32_t i = from; i <= to; ++i) {
        values.push_back(i);
    }
    return values;
}

TEST_F(ThreadPoolingTest, ForVisitsEveryIndexOfTheRangeExactlyOnce) {
    const std::vector<ForCase> cases = {
        {5, 10, Span(5, 9)},    {10, 5, Span(5, 9)},       {10, 0, Span(0, 9)}, {-5, 0, Span(-5, -1)},
        {3, -3, Span(-3, 2)},   {0, 1000, Span(0, 999)},   {7, 8, {7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " to " + std::to_string(c.end));
        std::mutex mutex;
        std::vector<std::int32_t> visited;
        int callbacks = 0;
        bool callbackOnMain = false;
        ThreadPooling::For(
            c.start, c.end,
            [&](std::int32_t index, const ProgressDelegate&) {
                // Several workers may append at the same time. The order they do it in is not
                // fixed, which is why the result is sorted before it is compared.
                std::lock_guard lock(mutex);
                visited.push_back(index);
            },
            [&] {
                ++callbacks;
                callbackOnMain = std::this_thread::get_id() == mainThread;
            });
        ASSERT_TRUE(PumpUntil([&] { return callbacks > 0; }));
        // The callback has been seen, but a surplus iteration or a second callback could still be
        // on its way. Waiting and pumping again brings it in before the counts are checked.
        ASSERT_TRUE(WaitForWorkers());
        ThreadPooling::Pump();
        std::sort(visited.begin(), visited.end());
        EXPECT_EQ(visited, c.expected);
        EXPECT_EQ(callbacks, 1);
        EXPECT_TRUE(callbackOnMain);
    }
}

TEST_F(ThreadPoolingTest, AnEmptyRangeCallsTheCallbackAtOnceAndNeverIterates) {
    for (const auto& [start, end] : std::vector<std::pair<std::int32_t, std::int32_t>>{{0, 0}, {4, 4}, {-2, -2}}) {
        int callbacks = 0;
        std::atomic<int> iterations{0};
        ThreadPooling::For(start, end, [&](std::int32_t, const ProgressDelegate&) { ++iterations; }, [&] { ++callbacks; });
        // There is no pump between the call and this check, so the callback must have run before
        // For returned.
        EXPECT_EQ(callbacks, 1) << start;
        EXPECT_EQ(iterations, 0) << start;
    }
    int callbacks = 0;
    ThreadPooling::Foreach(std::vector<int>{}, [](int, const ProgressDelegate&) { FAIL(); }, [&] { ++callbacks; });
    EXPECT_EQ(callbacks, 1);
}

TEST_F(ThreadPoolingTest, AFailingIterationStillEndsTheForWithItsCallback) {
    std::atomic<int> iterations{0};
    int callbacks = 0;
    std::vector<std::string> errors;
    ThreadPooling::For(
        0, 40,
        [&](std::int32_t index, const ProgressDelegate&) {
            ++iterations;
            // Indices 3, 13, 23 and 33 throw, so failures are spread over the range and may fall
            // on different workers.
            if (index % 10 == 3) {
                throw std::runtime_error("index " + std::to_string(index));
            }
        },
        [&] { ++callbacks; });
    // Errors can surface during these pumps or at the last one below, so both places share one
    // vector. The test asks for at least one error and does not fix how many of the four are
    // reported.
    ASSERT_TRUE(PumpUntil([&] { return callbacks > 0; }, &errors));
    ASSERT_TRUE(WaitForWorkers());
    try {
        ThreadPooling::Pump();
    } catch (const std::exception& error) {
        errors.push_back(error.what());
    }
    EXPECT_EQ(callbacks, 1);
    EXPECT_FALSE(errors.empty());
    for (const auto& error : errors) {
        // Searching backward from position 0 can match only at the very start, so this is a prefix
        // test.
        EXPECT_EQ(error.rfind("index ", 0), 0u) << error;
    }
}

TEST_F(ThreadPoolingTest, ForeachHandsEachElementToIterateOnceWithProgressOnTheMainThread) {
    std::vector<std::string> elements;
    for (int i = 0; i < 200; ++i) {
        elements.push_back("e" + std::to_string(i));
    }
    std::map<std::string, int> seen;  // main thread only: filled by progress actions
    bool progressOnMain = true;
    bool done = false;
    ThreadPooling::Foreach(
        elements,
        [&](const std::string& element, const ProgressDelegate& progress) {
            // The element is copied because the action runs later, in a pump, when the reference
            // handed to the iteration may no longer be valid.
            progress([&, element] {
                progressOnMain = progressOnMain && std::this_thread::get_id() == mainThread;
                ++seen[element];
            });
        },
        [&] { done = true; });
    ASSERT_TRUE(PumpUntil([&] { return done; }));
    ASSERT_TRUE(WaitForWorkers());
    ThreadPooling::Pump();
    // The loop below looks only at elements that arrived, so the size check is what catches one
    // that was lost.
    ASSERT_EQ(seen.size(), elements.size());
    for (const auto& [element, count] : seen) {
        EXPECT_EQ(count, 1) << element;
    }
    EXPECT_TRUE(progressOnMain);
}

TEST_F(ThreadPoolingTest, WorkQueuedBeforeDestroyDeliversNothing) {
    int delivered = 0;
    ThreadPooling::QueueUserWorkItemWithProgress(
        [&](const ProgressDelegate& progress) {
            progress([&] { ++delivered; });
            throw std::runtime_error("lost with the pump");
        },
        [&] { ++delivered; });
    ThreadPooling::QueueUserWorkItem([] {}, [&] { ++delivered; });
    // The items may be waiting, running or finished at this point. Their progress, callbacks and
    // error must be dropped in each of these cases.
    ThreadPooling::Destroy();
    EXPECT_FALSE(ThreadPooling::Exists());
    ASSERT_TRUE(WaitForWorkers());
    EXPECT_NO_THROW(ThreadPooling::Pump());
    EXPECT_EQ(delivered, 0);

    // A new pump serves later work.
    ThreadPooling::QueueUserWorkItem([] {}, [&] { ++delivered; });
    // Queuing work was enough to bring the pump back; the test makes no separate call to create
    // it.
    EXPECT_TRUE(ThreadPooling::Exists());
    ASSERT_TRUE(PumpUntil([&] { return delivered == 1; }));
}

TEST_F(ThreadPoolingTest, ManyItemsWithProgressDeliverEverythingExactlyOnce) {
    constexpr int ITEMS = 64;
    constexpr int STEPS = 50;
    std::vector<int> progressCounts(ITEMS, 0);
    std::vector<int> callbackCounts(ITEMS, 0);
    for (int item = 0; item < ITEMS; ++item) {
        ThreadPooling::QueueUserWorkItemWithProgress(
            [&, item](const ProgressDelegate& progress) {
                for (int step = 0; step < STEPS; ++step) {
                    // The action runs in the pump, so the plain counters need no lock even though
                    // 64 items post 50 steps each, 3200 in all. The item number is copied because
                    // the loop variable moves on.
                    progress([&, item] { ++progressCounts[static_cast<std::size_t>(item)]; });
                }
            },
            [&, item] { ++callbackCounts[static_cast<std::size_t>(item)]; });
    }
    ASSERT_TRUE(PumpUntil([&] {
        return std::all_of(callbackCounts.begin(), callbackCounts.end(), [](int c) { return c > 0; });
    }));
    ASSERT_TRUE(WaitForWorkers());
    ThreadPooling::Pump();
    // Counts the items with exactly 50 steps. One lost or repeated step would leave fewer than 64
    // of them.
    EXPECT_EQ(std::count(progressCounts.begin(), progressCounts.end(), STEPS), ITEMS);
    EXPECT_EQ(std::count(callbackCounts.begin(), callbackCounts.end(), 1), ITEMS);
}

}  // namespace
}  // namespace Zanvo::Common
