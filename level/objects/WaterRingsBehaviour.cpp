/*
 * Plays one water splash: spray for a set time and rings that grow one after another. Awake hides
 * the rings and stops the spray, and update does nothing until splash places the object and starts
 * the clock. Once rings and spray are both done, the object destroys itself.
 */
#include "level/objects/WaterRingsBehaviour.h"

#include "level/FlightMath.h"

#include "engine/Engine.h"
#include "engine/effects/ParticleEmitter.h"
#include "engine/render/MeshRenderer.h"

namespace level {

void WaterRingsBehaviour::registerFields(engine::FieldList<WaterRingsBehaviour>& f) {
    f.field("rings", &WaterRingsBehaviour::rings)
        .field("particles", &WaterRingsBehaviour::particles)
        .field("particleTime", &WaterRingsBehaviour::particleTime);
}

void WaterRingsBehaviour::awake() {
    // Both factor lists run parallel to rings and are sized only here, so rings must not grow
    // afterwards.
    ringAnimFactors.assign(rings.size(), 0.0f);
    ringAnimFactorUntilNext.resize(rings.size());
    for (std::size_t i = 0; i < rings.size(); ++i) {
        if (rings[i]) rings[i]->setLocalScale(glm::vec3(0.0f));
        ringAnimFactorUntilNext[i] = engine().random().range(0.15f, 0.25f);
    }
    isStarted_ = false;
    if (particles) particles->setEmit(false);
}

void WaterRingsBehaviour::splash(const glm::vec3& pos) {
    transform().setPosition(pos);
    // The ring factors are not reset here, so an instance serves for a single splash.
    isStarted_ = true;
    particlesEmitting_ = true;
    sinceSplash_ = 0.0f;
    if (particles) particles->setEmit(true);
}

bool WaterRingsBehaviour::isFinished() const {
    if (!isStarted_ || particlesEmitting_) return false;
    // Drops still in the air after emission stops keep the splash alive.
    if (particles && particles->particleCount() > 0) return false;
    for (float factor : ringAnimFactors) {
        if (factor < 1.0f) return false;
    }
    return true;
}

void WaterRingsBehaviour::update() {
    if (!isStarted_) return;
    const float dt = engine().time().deltaTime();
    sinceSplash_ += dt;
    if (particlesEmitting_ && sinceSplash_ >= particleTime) {
        particlesEmitting_ = false;
        if (particles) particles->setEmit(false);
    }
    for (std::size_t i = 0; i < rings.size(); ++i) {
        float& factor = ringAnimFactors[i];
        if (factor >= 1.0f) continue;
        // An empty slot still advances its factor, so it delays the next ring but does not block
        // it. Full growth takes about 0.67 seconds.
        factor = flight::clamp01(factor + ANIM_SPEED * dt);
        if (engine::Transform* ring = rings[i]) {
            glm::vec3 scale = ring->localScale();
            // At factor 0.25 the ring has scale 5 in x and y, and its tint alpha is 0.75.
            ring->setLocalScale({factor * SCALE, factor * SCALE, scale.z});
            if (auto* renderer = ring->sceneObject().getComponent<engine::MeshRenderer>()) {
                if (engine::Material* material = renderer->material()) {
                    glm::vec4 tint = material->color("_TintColor");
                    tint.w = 1.0f - factor;
                    material->setColor("_TintColor", tint);
                }
            }
        }
        // Later rings wait until this one reaches its threshold; at 0.2 that takes about 0.13
        // seconds. Full-grown rings are skipped above and hold nothing back.
        if (factor < ringAnimFactorUntilNext[i]) break;
    }
    // A finished splash would otherwise stay in the scene and pile up over attempts.
    if (isFinished()) sceneObject().destroy();
}

}  // namespace level
