#pragma once

#include "engine/input/InputTimeline.h"

#include <cstdint>

namespace engine {

class Input;

// Writes down a run's input, frame by frame, as a timeline that ScriptedInput plays back into
// the same sequence of input states (touch phases, positions, tilt, orientation, back key,
// screen size; not the mouse button, which no window or script hands in). Capture the input once
// per frame, after its frame began; the screen size at the first capture becomes the timeline's
// "screen".
class InputRecorder {
public:
    void capture(std::uint64_t frame, const Input& input);
    const InputTimeline& timeline() const { return timeline_; }

private:
    InputTimeline timeline_;
    bool started_ = false;
    glm::vec3 acceleration_{0.0f};
    DeviceOrientation orientation_ = DeviceOrientation::Unknown;
    glm::ivec2 screen_{0};
};

}  // namespace engine
