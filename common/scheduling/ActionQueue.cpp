#include "common/scheduling/ActionQueue.h"

#include <deque>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Zanvo::Common {

struct ActionQueue::Run {
    Action callback;
    // Sequential runs: number of the step now running and of the last one that reported done.
    unsigned long long stepNumber = 0;
    unsigned long long finishedStep = 0;
    // True while Advance is calling a step; a done-callback that comes then only flags the
    // loop to go on instead of calling Advance again.
    bool inLoop = false;
    bool advancePending = false;
    // Parallel runs.
    std::size_t size = 0;
    std::size_t doneCount = 0;
};

struct ActionQueue::State {
    std::deque<Step> steps;
    bool running = false;
    std::shared_ptr<Run> current;

    void EndRun() {
        running = false;
        current.reset();
    }
};

ActionQueue::ActionQueue() : state_(std::make_shared<State>()) {}

ActionQueue::~ActionQueue() {
    // A step may still hold a done-callback; it must not drive a queue that is gone.
    state_->steps.clear();
    state_->EndRun();
}

void ActionQueue::AddAction(Step step) {
    if (!step) {
        throw std::invalid_argument("step");
    }
    state_->steps.push_back(std::move(step));
}

void ActionQueue::AddAllActionsFromQueue(const ActionQueue& queue) {
    // Copy first: the other queue may be this one.
    const std::deque<Step> steps = queue.state_->steps;
    state_->steps.insert(state_->steps.end(), steps.begin(), steps.end());
}

void ActionQueue::Clear() {
    state_->steps.clear();
    state_->EndRun();
}

int ActionQueue::Count() const {
    return static_cast<int>(state_->steps.size());
}

bool ActionQueue::IsRunning() const {
    return state_->running;
}

void ActionQueue::RunSequentially(Action callback) {
    const auto state = state_;  // the queue may be destroyed by one of its steps
    if (state->running) {
        return;
    }
    state->running = true;
    auto run = std::make_shared<Run>();
    run->callback = std::move(callback);
    state->current = run;
    Advance(state, run);
}

void ActionQueue::AddAndRunSequentially(Step step) {
    AddAction(std::move(step));
    RunSequentially();
}

void ActionQueue::Advance(const std::shared_ptr<State>& state, const std::shared_ptr<Run>& run) {
    struct LoopGuard {
        Run& run;
        ~LoopGuard() { run.inLoop = false; }
    } guard{*run};
    run->inLoop = true;
    for (;;) {
        if (state->current != run) {
            return;  // cleared, or replaced by a new run
        }
        if (state->steps.empty()) {
            state->EndRun();
            Action callback = std::move(run->callback);
            run->inLoop = false;
            if (callback) {
                callback();
            }
            return;
        }
        Step step = std::move(state->steps.front());
        state->steps.pop_front();
        const unsigned long long stepNumber = ++run->stepNumber;
        run->advancePending = false;
        step(SequentialDone(state, run, stepNumber));
        if (!run->advancePending) {
            return;  // the step finishes later; its done-callback resumes the loop
        }
    }
}

Action ActionQueue::SequentialDone(const std::shared_ptr<State>& state, const std::shared_ptr<Run>& run,
                                   unsigned long long stepNumber) {
    return [weakState = std::weak_ptr<State>(state), run, stepNumber] {
        const auto live = weakState.lock();
        if (!live || live->current != run || run->stepNumber != stepNumber || run->finishedStep >= stepNumber) {
            return;
        }
        run->finishedStep = stepNumber;
        if (run->inLoop) {
            run->advancePending = true;
        } else {
            Advance(live, run);
        }
    };
}

void ActionQueue::RunParallel(Action callback) {
    const auto state = state_;
    if (state->running) {
        return;
    }
    if (state->steps.empty()) {
        if (callback) {
            callback();
        }
        return;
    }
    state->running = true;
    auto run = std::make_shared<Run>();
    run->callback = std::move(callback);
    run->size = state->steps.size();
    state->current = run;
    std::vector<Step> steps(std::make_move_iterator(state->steps.begin()), std::make_move_iterator(state->steps.end()));
    state->steps.clear();
    for (auto& step : steps) {
        if (state->current != run) {
            return;  // a step cleared the queue: the rest of this run is cancelled
        }
        step(ParallelDone(state, run));
    }
}

Action ActionQueue::ParallelDone(const std::shared_ptr<State>& state, const std::shared_ptr<Run>& run) {
    auto called = std::make_shared<bool>(false);
    return [weakState = std::weak_ptr<State>(state), run, called] {
        if (*called) {
            return;
        }
        *called = true;
        const auto live = weakState.lock();
        if (!live || live->current != run) {
            return;
        }
        if (++run->doneCount == run->size) {
            live->EndRun();
            Action callback = std::move(run->callback);
            if (callback) {
                callback();
            }
        }
    };
}

}  // namespace Zanvo::Common
