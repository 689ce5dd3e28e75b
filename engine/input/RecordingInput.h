#pragma once

#include "engine/InputBackend.h"
#include "engine/input/InputRecorder.h"

namespace engine {

class Engine;
class Input;

// Runs another input backend and writes down what each frame's input became.
class RecordingInput final : public InputBackend {
public:
    RecordingInput(Engine& engine, Input& input, InputBackend& source) : engine_(engine), input_(input), source_(source) {}

    void poll() override;
    const InputRecorder& recorder() const { return recorder_; }

private:
    Engine& engine_;
    Input& input_;
    InputBackend& source_;
    InputRecorder recorder_;
};

}  // namespace engine
