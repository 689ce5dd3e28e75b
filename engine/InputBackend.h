#pragma once

namespace engine {

// Window events or a scripted input timeline; polled first thing in every frame.
class InputBackend {
public:
    virtual ~InputBackend() = default;
    virtual void poll() = 0;
};

}  // namespace engine
