#pragma once

#include "engine/RenderBackend.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/RenderFrame.h"

#include <glm/vec2.hpp>

#include <cstdint>

namespace engine {

class Engine;

// The renderer of headless runs: each frame it works out everything a window would show and
// keeps it (brought up to date in place), but draws nothing. Tests ask lastFrame() what is on screen, where, how large and
// how transparent.
class NullRenderer : public RenderBackend {
public:
    // The screen is the current Screen size. Like every backend it registers nothing: the
    // program registers the engine's components and asset loaders.
    void render(Engine& engine) override;

    const RenderFrame& lastFrame() const { return lastFrame_; }
    std::uint64_t framesRendered() const { return framesRendered_; }

private:
    FrameBuilder builder_;
    RenderFrame lastFrame_;
    std::uint64_t framesRendered_ = 0;
};

}  // namespace engine
