#pragma once

#include "engine/Asset.h"
#include "engine/Colour.h"
#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/Random.h"
#include "engine/render/Texture.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
};

// A simple particle effect: while emitting it spawns particles at its object at a steady rate;
// each flies off along the emit direction (spread into a cone), falls with its gravity and
// fades from the start to the end colour and size. Simulated in game time with its own random
// numbers, so the game's sequence is untouched and a run is the same run.
class ParticleEmitter : public Component {
public:
    bool emitting = true;
    float emissionRate = 20.0f;  // per second
    float minLifetime = 0.8f;
    float maxLifetime = 1.2f;
    float startSpeed = 2.0f;
    // Local direction of emission, and how far (0: a ray, 1: a half sphere) particles stray.
    glm::vec3 direction{0.0f, 1.0f, 0.0f};
    float spread = 0.3f;
    glm::vec3 gravity{0.0f};
    float startSize = 0.5f;
    float endSize = 0.1f;
    Colour startColor{1.0f, 1.0f, 1.0f, 1.0f};
    Colour endColor{1.0f, 1.0f, 1.0f, 0.0f};
    int maxParticles = 200;
    // Light that adds up (sparks, glints) instead of covering what is behind.
    bool additive = true;
    // A sprite; without one each particle is a soft round dot.
    std::shared_ptr<Texture> texture;

    bool emit() const { return emitting; }
    void setEmit(bool on) { emitting = on; }
    // Spawns count particles at once, emitting or not.
    void emitBurst(int count);
    void clear() { particles_.clear(); }
    const std::vector<Particle>& particles() const { return particles_; }
    std::size_t particleCount() const { return particles_.size(); }

    // Runs the effect on by seconds (the frame hook does this each frame).
    void simulate(float seconds);

    // Size and colour of a particle at its age.
    float sizeOf(const Particle& p) const;
    glm::vec4 colorOf(const Particle& p) const;

    static void registerFields(FieldList<ParticleEmitter>& fields);

protected:
    void update() override;

private:
    void spawn();

    std::vector<Particle> particles_;
    float pending_ = 0.0f;
    Random random_{0x5eed};
};

}  // namespace engine
