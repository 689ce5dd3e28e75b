#pragma once

namespace engine {

class Engine;

// Plays the sound sources' state; updated once a frame after rendering.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void update(Engine& engine) = 0;
};

}  // namespace engine
