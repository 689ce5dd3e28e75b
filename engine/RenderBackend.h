#pragma once

namespace engine {

class Engine;

// Draws (or, headless, only keeps) the frame; called after the late-frame hooks.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual void render(Engine& engine) = 0;
};

}  // namespace engine
