#pragma once

#include "common/scheduling/Action.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Zanvo::Common {

// Hands an action to the main thread, where it runs at the next Pump. Safe to call from any
// thread, also after the work item that received it has returned.
using ProgressDelegate = std::function<void(Action progress)>;

// Runs work on worker threads and delivers completion callbacks, progress actions and errors
// on the main thread, in Pump, which the owner calls once per frame. Every operation here
// except the progress delegate belongs to the main thread.
//
// The pump is created by the first queued work item. Work queued before Destroy delivers
// nothing: its callbacks, progress actions and errors go to the pump that was destroyed.
class ThreadPooling {
public:
    using WorkWithProgress = std::function<void(const ProgressDelegate& progress)>;
    using Iteration = std::function<void(std::int32_t index, const ProgressDelegate& progress)>;

    // The callback (none allowed) runs on the main thread after the task has returned; it does
    // not run when the task throws, and the error is raised by Pump instead.
    static void QueueUserWorkItem(Action task, Action callback = {});
    static void QueueUserWorkItemWithProgress(WorkWithProgress task, Action callback = {});

    // Calls iterate once per index on workers: start up to end - 1 when start < end, start - 1
    // down to end when start > end. The callback runs on the main thread after every worker
    // has finished, also when some iteration threw (its error is raised by Pump); an empty
    // range calls it at once. iterate is called from several threads at the same time.
    static void For(std::int32_t start, std::int32_t end, Iteration iterate, Action callback = {});

    // For from 0 to the element count. The elements are kept by the workers until they end.
    template <class T, class Iterate>
    static void Foreach(std::vector<T> elements, Iterate iterate, Action callback = {});

    // Runs, in order, every callback and progress action that workers delivered since the last
    // pump; an action that throws does not stop the rest. Then rethrows the first error: an
    // action's (the work items' errors then wait for the next pump), else the first error of the
    // work items, whose other errors of this batch are dropped.
    static void Pump();

    // Forgets the pump at once (see above).
    static void Destroy();
    static bool Exists();
    // Work items queued and not yet finished.
    static std::int32_t NumThreads();

private:
    static void Queue(WorkWithProgress task, Action callback, bool completeOnError);
};

template <class T, class Iterate>
void ThreadPooling::Foreach(std::vector<T> elements, Iterate iterate, Action callback) {
    if (elements.size() > static_cast<std::size_t>(INT32_MAX)) {
        throw std::length_error("Foreach: too many elements");
    }
    auto shared = std::make_shared<const std::vector<T>>(std::move(elements));
    const auto count = static_cast<std::int32_t>(shared->size());
    For(
        0, count,
        [shared, iterate = std::move(iterate)](std::int32_t index, const ProgressDelegate& progress) {
            iterate((*shared)[static_cast<std::size_t>(index)], progress);
        },
        std::move(callback));
}

}  // namespace Zanvo::Common
