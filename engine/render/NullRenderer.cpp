/*
 * Brings the kept frame up to date from the engine and counts it.
 */
#include "engine/render/NullRenderer.h"

#include "engine/render/Screen.h"

namespace engine {

void NullRenderer::render(Engine& engine) {
    builder_.build(engine, Screen::size(), lastFrame_);
    ++framesRendered_;
}

}  // namespace engine
