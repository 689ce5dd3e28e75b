#pragma once

#include "common/scheduling/Action.h"

#include <functional>
#include <memory>

namespace Zanvo::Common {

// An ordered list of steps in continuation-passing form. A step receives its done-callback and
// must call it once when it has finished, at once or later. Main-thread object: every step and
// done-callback runs on the thread that owns the queue.
//
// Each run has an identity: done-callbacks of a run that was cleared (or of a destroyed queue)
// do nothing, and each done-callback counts only once.
class ActionQueue {
public:
    using Step = std::function<void(Action done)>;

    ActionQueue();
    ~ActionQueue();
    ActionQueue(const ActionQueue&) = delete;
    ActionQueue& operator=(const ActionQueue&) = delete;

    // Throws std::invalid_argument for an empty step.
    void AddAction(Step step);
    // Appends every step of the other queue in its order; that queue stays as it is.
    void AddAllActionsFromQueue(const ActionQueue& queue);
    // Empties the queue and ends a run under way without calling any callback.
    void Clear();
    int Count() const;
    bool IsRunning() const;

    // Runs the steps one after another; steps added during the run are taken in their turn.
    // Does nothing (and never calls the callback) while a run is under way. Steps that finish
    // at once are run in a loop, so a long queue does not deepen the stack.
    void RunSequentially(Action callback = {});
    void AddAndRunSequentially(Step step);
    // Calls every step at once; the callback runs after the last done-callback. The steps are
    // taken out of the queue before the first is called, so a callback that starts a new run
    // never sees them again.
    void RunParallel(Action callback = {});

private:
    struct State;
    struct Run;
    static void Advance(const std::shared_ptr<State>& state, const std::shared_ptr<Run>& run);
    static Action SequentialDone(const std::shared_ptr<State>& state, const std::shared_ptr<Run>& run,
                                 unsigned long long stepNumber);
    static Action ParallelDone(const std::shared_ptr<State>& state, const std::shared_ptr<Run>& run);

    std::shared_ptr<State> state_;
};

}  // namespace Zanvo::Common
