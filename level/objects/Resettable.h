#pragma once

namespace engine {
struct TriggerEvent;
}

namespace level {

// A level object with per-attempt state: the level controller calls init() on every one below
// the level root at each attempt start, enabled or not.
class Resettable {
public:
    virtual ~Resettable() = default;
    virtual void init() = 0;
};

// True when the other side of a trigger event is the disc (a collider on the disc layer).
bool isDisc(const engine::TriggerEvent& event);

}  // namespace level
