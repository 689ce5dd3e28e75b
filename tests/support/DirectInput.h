#pragma once

#include "engine/InputBackend.h"
#include "engine/input/Input.h"

namespace test_support {

// The input backend of a test that drives the engine's Input itself: the changes the test hands
// to the Input between frames show from the next frame on, in the phases a window or a script
// would give them.
class DirectInput final : public engine::InputBackend {
public:
    explicit DirectInput(engine::Input& input) : input_(input) {}
    void poll() override { input_.beginFrame(); }

private:
    engine::Input& input_;
};

}  // namespace test_support
