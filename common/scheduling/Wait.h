#pragma once

#include "common/scheduling/Action.h"
#include "common/scheduling/RoutineRunner.h"

#include <functional>
#include <memory>

namespace Zanvo::Common {

enum class TimeOption {
    ScaledTime = 0,    // game time, which the time scale slows or stops
    UnscaledTime = 1,  // real time since start-up
};

// A fluent, frame-driven wait: Wait::For(2)->PauseWhile(paused)->ThenInvoke(next)->StartRoutine().
class Wait {
public:
    class Config;
    class TimeConfig;
    using Condition = std::function<bool()>;

    static TimeConfig For(float seconds);
    static std::shared_ptr<Config> While(Condition condition);
};

class Wait::Config : public std::enable_shared_from_this<Config> {
public:
    using ConfigAction = std::function<void(const std::shared_ptr<Config>& config)>;

    static std::shared_ptr<Config> Create();

    // 0 or less: no time limit.
    TimeConfig For(float seconds);
    std::shared_ptr<Config> While(Condition condition);
    std::shared_ptr<Config> PauseWhile(Condition condition);
    // When both final actions are set, only the plain one runs.
    std::shared_ptr<Config> ThenInvoke(Action action);
    std::shared_ptr<Config> ThenInvoke(ConfigAction action);

    // On RoutineUtil's shared runner, or on the given one.
    RoutineHandle StartRoutine();
    RoutineHandle StartRoutineOn(RoutineRunner& runner);
    // The wait as a routine, for a caller that starts it itself.
    Routine CreateRoutine();

    float time() const { return _time; }
    TimeOption timeOption() const { return _timeOption; }
    void SetTimeOption(TimeOption option) { _timeOption = option; }

    bool didTimeout = false;
    bool isDone = false;

private:
    Config() = default;

    float _time = 0;
    TimeOption _timeOption = TimeOption::ScaledTime;
    Condition _whileCondition;
    Condition _pauseWhileCondition;
    Action _thenInvokeAction;
    ConfigAction _thenInvokeActionWithConfig;
};

// What For returns: the config, plus the choice of clock for its seconds.
class Wait::TimeConfig {
public:
    explicit TimeConfig(std::shared_ptr<Config> config) : _config(std::move(config)) {}

    std::shared_ptr<Config> ScaledSeconds() const;
    std::shared_ptr<Config> UnscaledSeconds() const;

    Config* operator->() const { return _config.get(); }
    operator std::shared_ptr<Config>() const { return _config; }  // NOLINT: chains as the config

private:
    std::shared_ptr<Config> _config;
};

}  // namespace Zanvo::Common
