/*
 * Polls the source first, so the capture sees the frame's finished input.
 */
#include "engine/input/RecordingInput.h"

#include "engine/Engine.h"
#include "engine/input/Input.h"

namespace engine {

void RecordingInput::poll() {
    source_.poll();
    recorder_.capture(engine_.time().frameCount(), input_);
}

}  // namespace engine
