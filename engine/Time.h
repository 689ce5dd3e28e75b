#pragma once

#include <cstdint>

namespace engine {

// The clocks of the frame. Frame time is capped (MAXIMUM_FRAME_TIME) so that a stall does not
// cause a burst of physics steps; game time advances by frame time × time scale; real time is
// the sum of the frame times handed to the engine, never scaled or capped, so a headless run
// with a fixed frame time is the same run every time.
class Time {
public:
    static constexpr double MAXIMUM_FRAME_TIME = 1.0 / 3.0;
    static constexpr double DEFAULT_FIXED_DELTA_TIME = 0.025;

    // Seconds of this frame, scaled; inside a physics step, the step length.
    float deltaTime() const { return inFixedStep_ ? static_cast<float>(fixedDeltaTime_) : static_cast<float>(deltaTime_); }
    float unscaledDeltaTime() const { return static_cast<float>(unscaledDeltaTime_); }
    // Game time at the start of this frame (of this step, inside a physics step).
    double time() const { return inFixedStep_ ? fixedTime_ : time_; }
    // Game time of this frame, also inside a physics step.
    double gameTime() const { return time_; }
    double unscaledTime() const { return unscaledTime_; }
    double realtimeSinceStartup() const { return realtime_; }
    // Game time of the last physics step.
    double fixedTime() const { return fixedTime_; }

    float timeScale() const { return static_cast<float>(timeScale_); }
    // Negative scales are taken as 0.
    void setTimeScale(float scale);
    float fixedDeltaTime() const { return static_cast<float>(fixedDeltaTime_); }
    // Steps shorter than a tenth of a millisecond are refused (the old length stays).
    void setFixedDeltaTime(float seconds);

    // 1 in the first frame.
    std::uint64_t frameCount() const { return frameCount_; }
    bool inFixedStep() const { return inFixedStep_; }

private:
    friend class Engine;

    void beginFrame(double rawSeconds);

    double deltaTime_ = 0.0;
    double unscaledDeltaTime_ = 0.0;
    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    double realtime_ = 0.0;
    double fixedTime_ = 0.0;
    double timeScale_ = 1.0;
    double fixedDeltaTime_ = DEFAULT_FIXED_DELTA_TIME;
    std::uint64_t frameCount_ = 0;
    bool inFixedStep_ = false;
};

}  // namespace engine
