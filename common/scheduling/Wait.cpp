/*
 * Collects the settings of a wait in a shared Config and turns them into a routine that is stepped
 * frame by frame. The chained calls change and return the same Config, so a repeated setting
 * replaces the earlier one. The routine ends when its time limit has passed or its while condition
 * turns false, then runs one final action.
 */
#include "common/scheduling/Wait.h"

#include "common/scheduling/RoutineUtil.h"

#include <optional>

namespace Zanvo::Common {

Wait::TimeConfig Wait::For(float seconds) {
    return Config::Create()->For(seconds);
}

std::shared_ptr<Wait::Config> Wait::While(Condition condition) {
    return Config::Create()->While(std::move(condition));
}

// The constructor is private, which rules out make_shared. shared_from_this needs an owning
// shared_ptr, so configs are made here.
std::shared_ptr<Wait::Config> Wait::Config::Create() {
    return std::shared_ptr<Config>(new Config());
}

Wait::TimeConfig Wait::Config::For(float seconds) {
    _time = seconds;
    return TimeConfig(shared_from_this());
}

std::shared_ptr<Wait::Config> Wait::Config::While(Condition condition) {
    _whileCondition = std::move(condition);
    return shared_from_this();
}

std::shared_ptr<Wait::Config> Wait::Config::PauseWhile(Condition condition) {
    _pauseWhileCondition = std::move(condition);
    return shared_from_this();
}

std::shared_ptr<Wait::Config> Wait::Config::ThenInvoke(Action action) {
    _thenInvokeAction = std::move(action);
    return shared_from_this();
}

std::shared_ptr<Wait::Config> Wait::Config::ThenInvoke(ConfigAction action) {
    _thenInvokeActionWithConfig = std::move(action);
    return shared_from_this();
}

std::shared_ptr<Wait::Config> Wait::TimeConfig::ScaledSeconds() const {
    _config->SetTimeOption(TimeOption::ScaledTime);
    return _config;
}

std::shared_ptr<Wait::Config> Wait::TimeConfig::UnscaledSeconds() const {
    _config->SetTimeOption(TimeOption::UnscaledTime);
    return _config;
}

RoutineHandle Wait::Config::StartRoutine() {
    return RoutineUtil::StartRoutine(CreateRoutine());
}

RoutineHandle Wait::Config::StartRoutineOn(RoutineRunner& runner) {
    return runner.StartRoutine(CreateRoutine());
}

namespace {

// Belongs to a single routine: two routines from one Config keep separate clocks but share
// didTimeout and isDone.
struct WaitProgress {
    bool started = false;
    double startTime = 0;
    double currentTime = 0;
    // Empty while no pause is under way (a pause may begin at time 0).
    std::optional<double> pausedStartTime;
    double pausedTime = 0;
    double pausedTimeTotal = 0;
};

}  // namespace

Routine Wait::Config::CreateRoutine() {
    // Holding the Config keeps it alive after the caller's chain is gone. Settings are read at
    // each step, so later changes still take effect.
    return Routine([config = shared_from_this(), w = WaitProgress{}](RoutineRunner& runner) mutable
                   -> std::optional<WaitInstruction> {
        const double now = config->_timeOption == TimeOption::UnscaledTime ? runner.RealTime() : runner.Time();
        bool finished = false;
        if (!w.started) {
            w.started = true;
            // The first step just starts the clock; the time limit is tested from the second step
            // on.
            w.startTime = w.currentTime = now;
            w.pausedTimeTotal = w.pausedTime = 0;
            if (config->_pauseWhileCondition && config->_pauseWhileCondition()) {
                w.pausedStartTime = w.startTime;
            }
        } else if (config->_time > 0) {
            if (config->_pauseWhileCondition) {
                const double previousTime = w.currentTime;
                w.currentTime = now;
                if (config->_pauseWhileCondition()) {
                    if (!w.pausedStartTime) {
                        // The pause is dated back to the previous step, so the whole frame before
                        // it was noticed counts as paused.
                        w.pausedStartTime = previousTime;
                    }
                    w.pausedTime = w.currentTime - *w.pausedStartTime;
                } else if (w.pausedStartTime) {
                    // Moves the finished pause into the total and clears it, or it would be
                    // subtracted twice.
                    w.pausedTimeTotal += w.pausedTime;
                    w.pausedTime = 0;
                    w.pausedStartTime.reset();
                }
            } else {
                w.currentTime = now;
            }
            // With a limit of 2, steps at 0 to 5 and a pause seen at 2 and 3, the paused time is
            // 2. Step 4 gives exactly 2 and waits on; step 5 gives 3 and times out.
            if (w.currentTime - w.startTime - (w.pausedTimeTotal + w.pausedTime) > config->_time) {
                config->didTimeout = true;
                finished = true;
            }
        }
        // A pause stops the clock but not this condition. A missing condition counts as true,
        // leaving the end to the time limit.
        if (!finished && (!config->_whileCondition || config->_whileCondition())) {
            return WaitInstruction::NextFrame();
        }
        // Set before the final action, so that the action already sees isDone and didTimeout.
        config->isDone = true;
        if (config->_thenInvokeAction) {
            config->_thenInvokeAction();
        } else if (config->_thenInvokeActionWithConfig) {
            config->_thenInvokeActionWithConfig(config);
        }
        return std::nullopt;
    });
}

}  // namespace Zanvo::Common
