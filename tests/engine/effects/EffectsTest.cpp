/*
 * Checks particle emission and trails by stepping time by hand. The emitter runs inside an engine
 * at fixed 0.02 s frames, while the trail is fed positions and times directly, without an engine.
 */
#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/effects/ParticleEmitter.h"
#include "engine/effects/TrailRenderer.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

TEST(ParticleEmitterTest, EmitsAtItsRateWhileOnAndTheSameRunTwice) {
    // Each call builds its own engine and returns a copy of the particles after 0.2 s, so two
    // calls can be compared position by position.
    auto run = [] {
        Engine engine;
        SceneObject& o = engine.createObject("Sparks");
        o.transform().setPosition({0, 5, 0});
        auto* e = o.addComponent<ParticleEmitter>();
        e->emissionRate = 50.0f;
        // Equal bounds fix the lifetime at 1 s: nothing dies during the first 0.2 s, and the 1.2 s
        // run after switching off outlasts every particle.
        e->minLifetime = e->maxLifetime = 1.0f;
        e->gravity = {0, -10, 0};
        for (int i = 0; i < 10; ++i) engine.runFrame(0.02);  // 0.2 s: 10 particles
        std::vector<Particle> shot = e->particles();
        EXPECT_EQ(e->particleCount(), 10u);
        e->setEmit(false);
        for (int i = 0; i < 60; ++i) engine.runFrame(0.02);
        EXPECT_EQ(e->particleCount(), 0u) << "off: no new ones, and the old ones die";
        e->emitBurst(500);
        EXPECT_EQ(e->particleCount(), 200u) << "never more than maxParticles";
        const Particle& p = e->particles().front();
        // No frame has run since the burst, so the particle still has its starting size and
        // colour.
        EXPECT_FLOAT_EQ(e->sizeOf(p), e->startSize);
        EXPECT_EQ(e->colorOf(p), e->startColor.toVec4());
        return shot;
    };
    const std::vector<Particle> a = run();
    const std::vector<Particle> b = run();
    // Must stop here on a mismatch, as the loop indexes both lists by the first one's size.
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].position, b[i].position);
    EXPECT_LT(a.front().velocity.y, a.back().velocity.y) << "the oldest has fallen longest";
}

TEST(TrailRendererTest, PointsFollowTheObjectAndExpire) {
    TrailRenderer trail;
    trail.time = 0.5f;
    trail.minVertexDistance = 1.0f;
    trail.record({0, 0, 0}, 0.0);
    trail.record({0.5f, 0, 0}, 0.1);  // too close: the head moves
    ASSERT_EQ(trail.points().size(), 2u);
    trail.record({0.8f, 0, 0}, 0.2);
    ASSERT_EQ(trail.points().size(), 2u);
    EXPECT_EQ(trail.points().back().position.x, 0.8f);
    trail.record({2.0f, 0, 0}, 0.3);  // far enough from the first: the head is kept there
    ASSERT_EQ(trail.points().size(), 2u);
    // The point at 2.0 now stays fixed and a new head follows it, which makes three.
    trail.record({2.5f, 0, 0}, 0.4);
    EXPECT_EQ(trail.points().size(), 3u);
    EXPECT_FLOAT_EQ(trail.ageFraction(trail.points().front(), 0.25), 0.5f);
    trail.record({3.0f, 0, 0}, 0.65);  // the first point is older than 0.5 s
    ASSERT_EQ(trail.points().size(), 2u);
    EXPECT_EQ(trail.points().front().position.x, 2.0f);
    // The point recorded at 0.3 is only 0.35 s old and stays, while the head moves from 2.5 to
    // 3.0.
    EXPECT_EQ(trail.points().back().position.x, 3.0f);
    trail.emitting = false;
    // By 2.0 s every point has outlived 0.5 s, and with emitting off no new one is added.
    trail.record({4.0f, 0, 0}, 2.0);
    EXPECT_TRUE(trail.points().empty());
}

}  // namespace
