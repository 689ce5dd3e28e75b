#include "engine/render/NullRenderer.h"

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"

#include "engine/render/FrameBuilder.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/Screen.h"

namespace engine {

NullRenderer::NullRenderer(Engine& engine) {
    registerRenderAssetLoaders(engine);
    if (engine.registry().find("Camera") == nullptr) {
        registerRenderComponents(engine.registry());
    }
}

void NullRenderer::render(Engine& engine) {
    lastFrame_ = buildRenderFrame(engine, Screen::size());
    ++framesRendered_;
}

}  // namespace engine
