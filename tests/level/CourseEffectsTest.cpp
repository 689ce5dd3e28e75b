#include "LevelFixture.h"

#include "engine/EngineRegistration.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/Screen.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cstddef>

namespace level_test {

namespace {

const engine::CameraPass* mainPass(const engine::RenderFrame& frame) {
    for (const engine::CameraPass& pass : frame.cameras) {
        if (pass.cameraName == "Main Camera") return &pass;
    }
    return nullptr;
}

}  // namespace

// The course flown headless as the program runs it, with a null renderer keeping each frame.
class CourseEffectsTest : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        engine::registerEngineAssetLoaders(engine());
        engine().setRenderBackend(&renderer_);
    }

    engine::NullRenderer renderer_;
};

TEST_F(CourseEffectsTest, TheFrameShowsTheDiscsSpeedTrailsAndBoostParticlesInFlight) {
    useScript(level::LevelLauncher::TEST_COURSE_INPUT);
    ASSERT_TRUE(level::LevelLauncher::startScene(engine(), level::LevelLauncher::TEST_COURSE_SCENE));
    int trailFrames = 0, particleFrames = 0;
    for (int i = 0; i < 760 && !(disc() && disc()->isGoalReached()); ++i) {
        frames(1);
        const engine::CameraPass* pass = mainPass(renderer_.lastFrame());
        ASSERT_NE(pass, nullptr);
        level::VoliskBehaviour* d = disc();
        if (d == nullptr) continue;
        using State = level::VoliskBehaviour::State;
        if (d->getState() == State::Idle || d->getState() == State::Ready) {
            // A disc waiting to be thrown leaves no ribbon.
            EXPECT_EQ(pass->findTrail("StripesLeft"), nullptr) << "frame " << i;
            EXPECT_EQ(pass->findTrail("StripesRight"), nullptr) << "frame " << i;
            continue;
        }
        if (!d->isFlying() && !d->isFlyingInTunnel()) continue;
        for (const char* name : {"StripesLeft", "StripesRight"}) {
            const engine::TrailDraw* trail = pass->findTrail(name);
            if (trail == nullptr) continue;
            ++trailFrames;
            // The ribbon's head sits on its stripe of the disc at full width and colour.
            const engine::TrailPointDraw& head = trail->points.back();
            EXPECT_LT(glm::distance(head.position, d->sceneObject().transform().position()), 1.0f) << name;
            EXPECT_FLOAT_EQ(head.width, 0.22f);
            EXPECT_FLOAT_EQ(head.color.a, 0.75f);
        }
        if (const engine::ParticleDraw* boost = pass->findParticles("BoostParticles")) {
            ++particleFrames;
            EXPECT_TRUE(boost->additive);
            for (const engine::ParticleSprite& p : boost->particles) {
                EXPECT_GE(p.size, 0.15f - 1e-4f);
                EXPECT_LE(p.size, 0.7f + 1e-4f);
            }
        }
    }
    ASSERT_TRUE(disc()->isGoalReached());
    // Most of a fast flight, both stripes; the tunnel exits' boosts spray particles.
    EXPECT_GT(trailFrames, 2 * 300);
    EXPECT_GT(particleFrames, 10);
}

// The renderer brings the frame it keeps up to date instead of working it out anew: through the
// whole flight and the end screen after it, each frame must hold what a fresh one would.
TEST_F(CourseEffectsTest, EveryFrameOfTheFlightIsWhatAFreshFrameShows) {
    useScript(level::LevelLauncher::TEST_COURSE_INPUT);
    ASSERT_TRUE(level::LevelLauncher::startScene(engine(), level::LevelLauncher::TEST_COURSE_SCENE));
    std::size_t mostDraws = 0, mostGui = 0, mostEffects = 0;
    for (int i = 0; i < 900; ++i) {
        frames(1);
        const engine::RenderFrame& kept = renderer_.lastFrame();
        ASSERT_EQ(kept, engine::buildRenderFrame(engine(), engine::Screen::size())) << "frame " << i;
        const engine::CameraPass* pass = mainPass(kept);
        ASSERT_NE(pass, nullptr);
        mostDraws = std::max(mostDraws, pass->draws.size());
        mostGui = std::max(mostGui, kept.gui.size());
        mostEffects = std::max(mostEffects, pass->trails.size() + pass->particles.size() + pass->glows.size());
    }
    ASSERT_TRUE(disc()->isGoalReached());
    // The comparison saw a full frame: the course, the GUI and the disc's effects.
    EXPECT_GT(mostDraws, 100u);
    EXPECT_GT(mostGui, 5u);
    EXPECT_GE(mostEffects, 2u);
}

}  // namespace level_test
