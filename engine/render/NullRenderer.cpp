#include "engine/render/NullRenderer.h"

#include "engine/render/FrameBuilder.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/Screen.h"

namespace engine {

NullRenderer::NullRenderer(Engine& engine) { registerRenderAssetLoaders(engine); }

void NullRenderer::render(Engine& engine) {
    lastFrame_ = buildRenderFrame(engine, Screen::size());
    ++framesRendered_;
}

}  // namespace engine
