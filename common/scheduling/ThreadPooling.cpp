/*
 * Hands work items to the shared WorkerPool and carries their outcomes back through a PumpState
 * that both sides hold. Queue wraps an item so that its actions and errors land in two locked
 * lists; Pump, on the main thread, empties the lists, runs the actions and rethrows the first
 * error. For uses the same path: it spreads a range over several queued items that draw indexes
 * from one counter, and an ActionQueue joins them for the final callback.
 */
#include "common/scheduling/ThreadPooling.h"

#include "common/scheduling/ActionQueue.h"
#include "common/scheduling/WorkerPool.h"

#include <execinfo.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <string>

namespace Zanvo::Common {

namespace {

// The caller's stack when a work item was queued; symbolised only if it is ever needed.
struct StackTrace {
    std::array<void*, 32> frames{};
    int depth = 0;

    static StackTrace Capture() {
        StackTrace trace;
        trace.depth = backtrace(trace.frames.data(), static_cast<int>(trace.frames.size()));
        return trace;
    }

    std::string ToString() const {
        std::string text;
        char** symbols = backtrace_symbols(frames.data(), depth);
        if (symbols == nullptr) {
            return text;
        }
        for (int i = 0; i < depth; ++i) {
            if (i > 0) {
                text += '\n';
            }
            text += symbols[i];
        }
        // backtrace_symbols allocates the array and its strings as one block, so the strings must
        // not be freed one by one.
        std::free(symbols);
        return text;
    }
};

// Each queued item holds its own shared_ptr to this state, so a worker that outlives Destroy still
// writes into live memory.
struct PumpState {
    std::mutex tasksLock;
    std::vector<Action> lockedTasks;
    std::mutex exceptionsLock;
    std::vector<std::exception_ptr> lockedExceptions;

    void AddTask(Action action) {
        if (!action) {
            return;  // a missing callback or progress action is not an action to run
        }
        std::lock_guard lock(tasksLock);
        lockedTasks.push_back(std::move(action));
    }

    void AddException(std::exception_ptr error) {
        std::lock_guard lock(exceptionsLock);
        lockedExceptions.push_back(std::move(error));
    }
};

// Main thread only.
std::shared_ptr<PumpState> s_instance;
// Atomic because workers count down while the main thread counts up. Destroy leaves it alone,
// since the items of a destroyed pump still finish and count down.
std::atomic<std::int32_t> s_numThreads{0};

}  // namespace

void ThreadPooling::QueueUserWorkItem(Action task, Action callback) {
    Queue([task = std::move(task)](const ProgressDelegate&) { task(); }, std::move(callback), false);
}

void ThreadPooling::QueueUserWorkItemWithProgress(WorkWithProgress task, Action callback) {
    Queue(std::move(task), std::move(callback), false);
}

void ThreadPooling::Queue(WorkWithProgress task, Action callback, bool completeOnError) {
    if (!task) {
        throw std::invalid_argument("task");
    }
    if (!s_instance) {
        s_instance = std::make_shared<PumpState>();
    }
    auto state = s_instance;
    auto trace = StackTrace::Capture();
    // Counted before Enqueue: a quick worker could otherwise finish first and leave the count one
    // too low.
    s_numThreads.fetch_add(1);
    auto process = [state, task = std::move(task), callback = std::move(callback), completeOnError, trace] {
        // Destroyed last, however the item ends, so the count drops after the callback or error
        // has been stored.
        struct EndOfItem {
            ~EndOfItem() { s_numThreads.fetch_sub(1); }
        } endOfItem;
        try {
            try {
                const ProgressDelegate progress = [state](Action action) { state->AddTask(std::move(action)); };
                task(progress);
                state->AddTask(callback);
            } catch (...) {
                state->AddException(std::current_exception());
                if (completeOnError) {
                    state->AddTask(callback);
                }
            }
        } catch (const std::exception& error) {
            // Only bookkeeping can fail here (out of memory): tell where the item came from.
            try {
                state->AddException(std::make_exception_ptr(
                    std::runtime_error(std::string(error.what()) + "\n" + trace.ToString())));
            } catch (...) {
            }
        } catch (...) {
        }
    };
    try {
        WorkerPool::Shared().Enqueue(std::move(process));
    } catch (...) {
        // EndOfItem does not run for an item that was refused, so its count is taken back here.
        // This relies on Enqueue not keeping an item when it throws.
        s_numThreads.fetch_sub(1);
        throw;
    }
}

void ThreadPooling::For(std::int32_t start, std::int32_t end, Iteration iterate, Action callback) {
    if (!iterate) {
        throw std::invalid_argument("iterate");
    }
    // 64-bit counters: the shared counter runs one past the end per worker, and the mirrored
    // index of a descending range must not overflow at the limits of int32.
    const std::int64_t first = std::min(start, end);
    const std::int64_t last = std::max(start, end);
    // One processor is left for the main thread and one for each unfinished item: with 8
    // processors and 2 items, 5 workers, or 3 if the range has just 3 indexes. A busy pool still
    // gives 1.
    const std::int64_t freeProcessors =
        std::max<std::int64_t>(1, static_cast<std::int64_t>(WorkerPool::ProcessorCount()) - NumThreads() - 1);
    const std::int64_t workers = std::min(freeProcessors, last - first);

    auto queue = std::make_shared<ActionQueue>();
    auto next = std::make_shared<std::atomic<std::int64_t>>(first);
    auto shared = std::make_shared<const Iteration>(std::move(iterate));
    const bool ascending = start < end;
    // Maps the rising counter to a falling index. For start 5 and end 2, k runs 2, 3, 4 and the
    // mirror is 6, which gives 4, 3, 2.
    const std::int64_t mirror = static_cast<std::int64_t>(start) + end - 1;
    for (std::int64_t i = 0; i < workers; ++i) {
        queue->AddAction([queue, next, shared, ascending, mirror, last](Action done) {
            Queue(
                [next, shared, ascending, mirror, last](const ProgressDelegate& progress) {
                    for (;;) {
                        // The atomic step gives each index to a single worker. An exception from
                        // iterate leaves this loop, so that worker takes no more indexes while the
                        // others go on.
                        const std::int64_t k = next->fetch_add(1);
                        if (k >= last) {
                            return;
                        }
                        (*shared)(static_cast<std::int32_t>(ascending ? k : mirror - k), progress);
                    }
                },
                // Holds the queue until the last completion; a failed worker still completes,
                // or the final callback would never come.
                [queue, done = std::move(done)] { done(); }, true);
        });
    }
    queue->RunParallel(std::move(callback));
}

void ThreadPooling::Pump() {
    // A copy, so the state survives an action that calls Destroy.
    const auto state = s_instance;
    if (!state) {
        return;
    }
    std::vector<Action> tasks;
    {
        // Swapped out so that the actions run without the lock; what they or the workers add
        // meanwhile waits for the next pump.
        std::lock_guard lock(state->tasksLock);
        tasks.swap(state->lockedTasks);
    }
    std::exception_ptr firstError;
    for (auto& action : tasks) {
        try {
            action();
        } catch (...) {
            if (!firstError) {
                firstError = std::current_exception();
            }
        }
    }
    if (firstError) {
        // The work items' errors wait for the next pump rather than being dropped with this one.
        std::rethrow_exception(firstError);
    }
    std::vector<std::exception_ptr> exceptions;
    {
        // Taken after the actions have run, so an error that arrives during them is still raised
        // by this pump.
        std::lock_guard lock(state->exceptionsLock);
        exceptions.swap(state->lockedExceptions);
    }
    if (!exceptions.empty()) {
        std::rethrow_exception(exceptions.front());
    }
}

void ThreadPooling::Destroy() {
    s_instance.reset();
}

bool ThreadPooling::Exists() {
    return s_instance != nullptr;
}

std::int32_t ThreadPooling::NumThreads() {
    return s_numThreads.load();
}

}  // namespace Zanvo::Common
