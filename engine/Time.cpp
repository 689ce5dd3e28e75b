/*
 * Checks the clock settings and turns one raw frame time into the real, unscaled and scaled values
 * of the frame.
 */
#include "engine/Time.h"

#include "engine/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

// NaN and infinity also become 0, which stops game time.
void Time::setTimeScale(float scale) { timeScale_ = std::isfinite(scale) && scale > 0.0f ? scale : 0.0; }

void Time::setFixedDeltaTime(float seconds) {
    if (!std::isfinite(seconds) || seconds < 1e-4f) {
        Log::warning("A physics step of " + std::to_string(seconds) + " s is refused; it stays " +
                     std::to_string(fixedDeltaTime_) + " s");
        return;
    }
    fixedDeltaTime_ = seconds;
}

void Time::beginFrame(double rawSeconds) {
    if (!std::isfinite(rawSeconds) || rawSeconds < 0.0) rawSeconds = 0.0;
    ++frameCount_;
    realtime_ += rawSeconds;
    // A raw 0.5 s at scale 2 adds 0.5 to realtime_, 1/3 to unscaledTime_, and gives a deltaTime_
    // of 2/3.
    unscaledDeltaTime_ = std::min(rawSeconds, MAXIMUM_FRAME_TIME);
    unscaledTime_ += unscaledDeltaTime_;
    deltaTime_ = unscaledDeltaTime_ * timeScale_;
}

}  // namespace engine
