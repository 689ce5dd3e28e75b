/*
 * Runs step functions across frames: StartRoutine runs the first step at once, and Update or
 * EndOfFrame later resumes the entries whose wait is over. Each step's returned wait is stored in
 * its entry, with a due time on the game or real clock for timed waits. Stopping only marks an
 * entry, and marked entries are swept out after the steps have run. Entries are shared pointers,
 * so one stays alive while its own step runs even if the list changes.
 */
#include "common/scheduling/RoutineRunner.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace Zanvo::Common {

bool RoutineHandle::IsDone() const {
    return !status_ || status_->done;
}

WaitInstruction WaitInstruction::ForSeconds(double seconds) {
    WaitInstruction wait(Kind::GameSeconds);
    wait.seconds_ = seconds;
    return wait;
}

WaitInstruction WaitInstruction::ForRealSeconds(double seconds) {
    WaitInstruction wait(Kind::RealSeconds);
    wait.seconds_ = seconds;
    return wait;
}

WaitInstruction WaitInstruction::ForRoutine(RoutineHandle routine) {
    WaitInstruction wait(Kind::Routine);
    wait.routine_ = std::move(routine);
    return wait;
}

Routine::Routine(Step step) {
    if (step) {
        // Copies share this one step and its progress. An empty step leaves the pointer null,
        // which StartRoutine rejects.
        step_ = std::make_shared<Step>(std::move(step));
    }
}

RoutineHandle RoutineRunner::StartRoutine(Routine routine) {
    if (!routine) {
        throw std::invalid_argument("routine");
    }
    auto entry = std::make_shared<Entry>();
    entry->routine = std::move(routine);
    entry->handle.status_ = std::make_shared<RoutineHandle::Status>();
    const RoutineHandle handle = entry->handle;
    // Listed before the first step, so that the step can stop itself by its routine.
    entries_.push_back(entry);
    try {
        if (!Resume(*entry)) {
            Finish(*entry);
        }
    } catch (...) {
        // The rethrow bypasses the sweep below, so the entry stays listed, marked as stopped,
        // until a later sweep; counting and resuming both skip it.
        Finish(*entry);
        throw;
    }
    std::erase_if(entries_, [](const auto& e) { return e->stopped; });
    return handle;
}

void RoutineRunner::Finish(Entry& entry) {
    entry.stopped = true;
    // The status is shared with each copy of the handle, so this also makes routines waiting on it
    // due.
    entry.handle.status_->done = true;
}

void RoutineRunner::StopRoutine(const Routine& routine) {
    if (!routine) {
        return;
    }
    for (auto& entry : entries_) {
        if (entry->routine == routine) {
            Finish(*entry);
        }
    }
}

void RoutineRunner::StopRoutine(const RoutineHandle& handle) {
    if (!handle) {
        return;
    }
    for (auto& entry : entries_) {
        if (entry->handle == handle) {
            Finish(*entry);
        }
    }
}

void RoutineRunner::StopAllRoutines() {
    for (auto& entry : entries_) {
        Finish(*entry);
    }
    // Clearing is possible even from inside a step, because the caller running that step holds its
    // own pointer to the entry.
    entries_.clear();
}

int RoutineRunner::RoutineCount() const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->stopped; }));
}

bool RoutineRunner::Resume(Entry& entry) {
    const auto wait = (*entry.routine.step_)(*this);
    if (entry.stopped) {
        return true;  // stopped from inside its own step; already finished
    }
    if (!wait) {
        return false;
    }
    entry.wait = *wait;
    if (wait->kind() == WaitInstruction::Kind::GameSeconds) {
        // Counted from the clock at this resume, not from the previous due time: a 1 second wait
        // returned at time 10.3 is due at 11.3. Zero or negative seconds still wait for the next
        // Update.
        entry.resumeAt = time_ + wait->seconds();
    } else if (wait->kind() == WaitInstruction::Kind::RealSeconds) {
        entry.resumeAt = realTime_ + wait->seconds();
    }
    return true;
}

bool RoutineRunner::IsDue(const Entry& entry, bool endOfFrame) const {
    using Kind = WaitInstruction::Kind;
    if (entry.stopped) {
        return false;
    }
    if (endOfFrame) {
        return entry.wait.kind() == Kind::EndOfFrame;
    }
    switch (entry.wait.kind()) {
        case Kind::NextFrame: return true;
        case Kind::EndOfFrame: return false;
        case Kind::GameSeconds: return time_ >= entry.resumeAt;
        case Kind::RealSeconds: return realTime_ >= entry.resumeAt;
        case Kind::Routine: return entry.wait.routine().IsDone();
    }
    return false;
}

void RoutineRunner::Update(double deltaTime, double unscaledDeltaTime) {
    time_ += deltaTime;
    realTime_ += unscaledDeltaTime;
    ResumeDue(false);
}

void RoutineRunner::EndOfFrame() {
    ResumeDue(true);
}

void RoutineRunner::ResumeDue(bool endOfFrame) {
    // Decide who is due before resuming anyone: a routine that waits again during this pass,
    // or one started by it, waits for the next pass.
    std::vector<std::shared_ptr<Entry>> due;
    // If A waits for B and B ends in this pass, A was already judged not due and resumes in the
    // next Update.
    for (const auto& entry : entries_) {
        if (IsDue(*entry, endOfFrame)) {
            due.push_back(entry);
        }
    }
    std::exception_ptr firstError;
    for (const auto& entry : due) {
        // An earlier routine in this pass may have stopped this one after it was chosen.
        if (entry->stopped) {
            continue;
        }
        try {
            if (!Resume(*entry)) {
                Finish(*entry);
            }
        } catch (...) {
            Finish(*entry);
            if (!firstError) {
                firstError = std::current_exception();
            }
        }
    }
    std::erase_if(entries_, [](const auto& e) { return e->stopped; });
    if (firstError) {
        std::rethrow_exception(firstError);
    }
}

}  // namespace Zanvo::Common
