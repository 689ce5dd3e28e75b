#pragma once

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"

#include <glm/vec3.hpp>

#include <vector>

namespace engine {
class ParticleEmitter;
}

namespace level {

// The rings and spray where the disc fell into water: each ring grows and fades in turn, the
// next starting when the one before is 15 % to 25 % grown. The splash removes itself once its
// effect is over and its last drops have fallen (and the level controller clears any left at
// the next attempt).
class WaterRingsBehaviour : public engine::Component {
public:
    static constexpr float ANIM_SPEED = 1.5f;
    static constexpr float SCALE = 20.0f;

    std::vector<engine::Transform*> rings;
    engine::ParticleEmitter* particles = nullptr;
    // Seconds the spray keeps going after the splash.
    float particleTime = 1.5f;

    static void registerFields(engine::FieldList<WaterRingsBehaviour>& f);

    void splash(const glm::vec3& pos);
    bool isStarted() const { return isStarted_; }
    bool isParticleEmitting() const { return particlesEmitting_; }
    // True once every ring has grown and the spray has stopped.
    bool isFinished() const;

protected:
    void awake() override;
    void update() override;

private:
    std::vector<float> ringAnimFactors;
    std::vector<float> ringAnimFactorUntilNext;
    bool isStarted_ = false;
    bool particlesEmitting_ = false;
    float sinceSplash_ = 0.0f;
};

}  // namespace level
