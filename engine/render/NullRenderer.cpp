#include "engine/render/NullRenderer.h"

#include "engine/render/FrameBuilder.h"
#include "engine/render/Screen.h"

namespace engine {

void NullRenderer::render(Engine& engine) {
    lastFrame_ = buildRenderFrame(engine, Screen::size());
    ++framesRendered_;
}

}  // namespace engine
