#pragma once

namespace engine {

// The physics world behind the engine's fixed steps. The engine calls step() once per physics
// step, after the components' fixedUpdate hooks; contacts and triggers found in the step are
// reported back inside it through Engine::deliverTriggerEnter/Exit and deliverCollisionEnter.
class PhysicsBackend {
public:
    virtual ~PhysicsBackend() = default;
    virtual void step(float seconds) = 0;
};

}  // namespace engine
