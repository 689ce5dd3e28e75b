/*
 * Moves, ages and removes particles, then spawns new ones from a fractional count carried between
 * steps. The frame hook passes the frame's delta time to simulate(), which uses the same spawn()
 * as a burst, so the cap holds for both. Size and colour are worked out from a particle's age when
 * asked for.
 */
#include "engine/effects/ParticleEmitter.h"

#include "engine/Engine.h"
#include "engine/Transform.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

void ParticleEmitter::emitBurst(int count) {
    for (int i = 0; i < count; ++i) spawn();
}

void ParticleEmitter::spawn() {
    // At the cap the request is dropped, not queued.
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    glm::vec3 dir = transform().transformDirection(direction);
    if (glm::length(dir) < 1e-6f) dir = {0.0f, 1.0f, 0.0f};
    dir = glm::normalize(dir);
    const glm::vec3 jitter(random_.range(-1.0f, 1.0f), random_.range(-1.0f, 1.0f), random_.range(-1.0f, 1.0f));
    glm::vec3 v = dir + jitter * std::clamp(spread, 0.0f, 1.0f);
    // With full spread the jitter can cancel the direction, and normalizing a zero vector would
    // give NaN.
    if (glm::length(v) < 1e-6f) v = dir;
    Particle p;
    p.position = transform().position();
    p.velocity = glm::normalize(v) * startSpeed;
    // The floor keeps lifetime above zero, since sizeOf() and colorOf() divide by it.
    p.lifetime = std::max(0.01f, random_.range(minLifetime, maxLifetime));
    particles_.push_back(p);
}

void ParticleEmitter::simulate(float seconds) {
    if (!(seconds > 0.0f)) return;
    for (Particle& p : particles_) {
        p.age += seconds;
        p.velocity += gravity * seconds;
        p.position += p.velocity * seconds;
    }
    // Expired particles go before spawning, which frees their room under the cap for this step's
    // new ones.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!emitting) {
        pending_ = 0.0f;
        return;
    }
    // The remainder carries over: at rate 20 and steps of 0.016 s, each adds 0.32, so the fourth
    // reaches 1.28, spawns one and keeps 0.28.
    pending_ += std::max(0.0f, emissionRate) * seconds;
    while (pending_ >= 1.0f) {
        pending_ -= 1.0f;
        spawn();
    }
}

float ParticleEmitter::sizeOf(const Particle& p) const {
    const float f = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    return startSize + (endSize - startSize) * f;
}

glm::vec4 ParticleEmitter::colorOf(const Particle& p) const {
    const float f = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    return glm::mix(startColor.toVec4(), endColor.toVec4(), f);
}

void ParticleEmitter::update() { simulate(engine().time().deltaTime()); }

void ParticleEmitter::registerFields(FieldList<ParticleEmitter>& f) {
    f.field("emit", &ParticleEmitter::emitting)
        .field("emissionRate", &ParticleEmitter::emissionRate)
        .field("minLifetime", &ParticleEmitter::minLifetime)
        .field("maxLifetime", &ParticleEmitter::maxLifetime)
        .field("startSpeed", &ParticleEmitter::startSpeed)
        .field("direction", &ParticleEmitter::direction)
        .field("spread", &ParticleEmitter::spread)
        .field("gravity", &ParticleEmitter::gravity)
        .field("startSize", &ParticleEmitter::startSize)
        .field("endSize", &ParticleEmitter::endSize)
        .field("startColor", &ParticleEmitter::startColor)
        .field("endColor", &ParticleEmitter::endColor)
        .field("maxParticles", &ParticleEmitter::maxParticles)
        .field("additive", &ParticleEmitter::additive)
        .setter<TextureAsset>("texture", [](ParticleEmitter& e, const TextureAsset& t) { e.texture = t.shared(); });
}

}  // namespace engine
