// The test course flown headless with its scripted flick and steering, set up as the program's
// --headless run sets it up (null renderer and null audio attached, the build's generated
// content folder, the same registrations and the worker pump): how much faster than real time
// the flight simulates, and what one physics step of the course with the disc in the air costs
// beside plain Bullet stepping a copy of the same world (same shapes, bodies, filters and step).
#include "level/LevelLauncher.h"

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/EngineRegistration.h"
#include "engine/Log.h"
#include "engine/SettingsStore.h"
#include "engine/audio/MixerAudio.h"
#include "engine/input/Input.h"
#include "engine/input/InputTimeline.h"
#include "engine/input/ScriptedInput.h"
#include "engine/library/ThreadPoolingPump.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Screen.h"
#include "game/GameController.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

namespace {

constexpr double FRAME = 1.0 / 60.0;
// The engine's fixed physics step.
constexpr float STEP = 0.025f;
// The scripted flight flicks the disc at once and reaches the goal after about 11 s; the timed
// part is the 10 s in between, in the air.
constexpr int FLIGHT_FRAMES = 600;
// Well into the course, the disc flying.
constexpr int STEP_AT_FRAME = 240;

// One run of the course, as Program::play makes it.
struct CourseRun {
    engine::Engine engine;
    engine::NullRenderer renderer;
    std::unique_ptr<engine::AudioBackend> audio;
    engine::PhysicsWorld physics;
    engine::Input input;
    std::unique_ptr<engine::ScriptedInput> script;

    static engine::EngineDef def() {
        engine::EngineDef d;
        d.dataFolder = TARNWICK_DATA_DIR;
        d.contentFolders.push_back(TARNWICK_GENERATED_DATA_DIR);
        d.seed = 1;
        return d;
    }

    CourseRun() : engine(def()), physics(engine) {
        level::LevelLauncher::registerComponents(engine.registry());
        engine::registerEngineAssetLoaders(engine);
        engine.setRenderBackend(&renderer);
        audio = engine::openAudioBackend(engine, true);
        engine.setAudioBackend(audio.get());
        engine::DataError error;
        auto timeline = engine::InputTimeline::load(
            std::string(TARNWICK_DATA_DIR) + "/" + level::LevelLauncher::TEST_COURSE_INPUT, error);
        script = std::make_unique<engine::ScriptedInput>(engine, input, timeline ? *timeline : engine::InputTimeline{});
        engine.setInputBackend(script.get());
        engine::ThreadPoolingPump::attach(engine);
        level::LevelLauncher::startScene(engine, level::LevelLauncher::TEST_COURSE_SCENE);
        // Frame 0 loads the scene; the program's first frame, not part of any flight.
        engine.runFrame(FRAME);
    }
    ~CourseRun() {
        engine.setInputBackend(nullptr);
        engine.setRenderBackend(nullptr);
        engine.setAudioBackend(nullptr);
        engine.clear();
    }
};

void prepare() {
    static const bool once = [] {
        engine::Log::setConsoleQuiet(true);
        engine::Screen::setSize(1136, 640);
        return true;
    }();
    (void)once;
    game::GameController::destroyInstance();
    engine::SettingsStore::setCurrent(engine::SettingsStore::openInMemory());
}

void BM_CourseFlight10Seconds(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        prepare();
        auto run = std::make_unique<CourseRun>();
        state.ResumeTiming();
        for (int i = 0; i < FLIGHT_FRAMES; ++i) run->engine.runFrame(FRAME);
        state.PauseTiming();
        run.reset();
        state.ResumeTiming();
    }
    // Simulated seconds per second: the "faster than real time" factor.
    state.counters["x_real_time"] =
        benchmark::Counter(FLIGHT_FRAMES * FRAME * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CourseFlight10Seconds)->Unit(benchmark::kMillisecond)->UseRealTime();

// Steps timed per iteration, from the same moment of a fresh flight each time: the disc stays
// in the air through all of them.
constexpr int STEPS = 40;

std::unique_ptr<CourseRun> flyingCourse() {
    prepare();
    auto run = std::make_unique<CourseRun>();
    for (int i = 0; i < STEP_AT_FRAME; ++i) run->engine.runFrame(FRAME);
    return run;
}

void BM_CourseStepWithDisc(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto run = flyingCourse();
        state.ResumeTiming();
        for (int i = 0; i < STEPS; ++i) run->physics.step(STEP);
        state.PauseTiming();
        run.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * STEPS);
}
BENCHMARK(BM_CourseStepWithDisc)->Unit(benchmark::kMicrosecond)->Iterations(12);

// Plain Bullet holding a copy of the course's world at the same moment: the same shapes (shared),
// poses, masses, velocities, collision flags and broadphase filters, stepped the same way
// (gravity by Bullet here, by the engine's own integration there).
struct BulletTwin {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<std::unique_ptr<btMotionState>> motions;

    explicit BulletTwin(btDiscreteDynamicsWorld& course) {
        world.setGravity(btVector3(0, -9.81f, 0));
        // The course's own pair filter (static colliders never meet), which reads the objects'
        // user pointers: the copies carry the same ones.
        world.getPairCache()->setOverlapFilterCallback(course.getPairCache()->getOverlapFilterCallback());
        for (int i = 0; i < course.getNumCollisionObjects(); ++i) {
            btCollisionObject* original = course.getCollisionObjectArray()[i];
            const int group = original->getBroadphaseHandle()->m_collisionFilterGroup;
            const int mask = original->getBroadphaseHandle()->m_collisionFilterMask;
            if (const btRigidBody* body = btRigidBody::upcast(original)) {
                const btScalar mass = body->getInvMass() > 0 ? 1 / body->getInvMass() : 0;
                btVector3 inertia(0, 0, 0);
                if (mass > 0) original->getCollisionShape()->calculateLocalInertia(mass, inertia);
                motions.push_back(std::make_unique<btDefaultMotionState>(original->getWorldTransform()));
                btRigidBody::btRigidBodyConstructionInfo info(mass, motions.back().get(),
                                                              original->getCollisionShape(), inertia);
                info.m_friction = body->getFriction();
                info.m_restitution = body->getRestitution();
                info.m_linearDamping = body->getLinearDamping();
                info.m_angularDamping = body->getAngularDamping();
                auto copy = std::make_unique<btRigidBody>(info);
                copy->setCollisionFlags(body->getCollisionFlags());
                copy->setLinearVelocity(body->getLinearVelocity());
                copy->setAngularVelocity(body->getAngularVelocity());
                copy->setCcdMotionThreshold(body->getCcdMotionThreshold());
                copy->setCcdSweptSphereRadius(body->getCcdSweptSphereRadius());
                copy->setActivationState(body->getActivationState());
                copy->setUserPointer(original->getUserPointer());
                world.addRigidBody(copy.get(), group, mask);
                objects.push_back(std::move(copy));
            } else {
                auto copy = std::make_unique<btCollisionObject>();
                copy->setCollisionShape(original->getCollisionShape());
                copy->setWorldTransform(original->getWorldTransform());
                copy->setCollisionFlags(original->getCollisionFlags());
                copy->setUserPointer(original->getUserPointer());
                world.addCollisionObject(copy.get(), group, mask);
                objects.push_back(std::move(copy));
            }
        }
    }
    ~BulletTwin() {
        for (auto& object : objects) world.removeCollisionObject(object.get());
    }
};

void BM_BulletTwinStepWithDisc(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto run = flyingCourse();
        auto twin = std::make_unique<BulletTwin>(run->physics.bulletWorld());
        state.ResumeTiming();
        for (int i = 0; i < STEPS; ++i) twin->world.stepSimulation(STEP, 0, STEP);
        state.PauseTiming();
        twin.reset();
        run.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * STEPS);
}
BENCHMARK(BM_BulletTwinStepWithDisc)->Unit(benchmark::kMicrosecond)->Iterations(12);

}  // namespace

BENCHMARK_MAIN();
