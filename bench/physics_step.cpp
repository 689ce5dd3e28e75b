// One 0.025 s physics step of a level-sized world with a flying disc, and a downward ray cast
// against its ~131k-triangle ground, each beside plain Bullet doing the same on the same world
// (the same shapes, one rigid body, stepSimulation and rayTest).
#include "engine/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr float STEP = 0.025f;
// Cells per side; the vertices number one more each way, 257 × 257.
constexpr int GRID = 256;  // 2 × 256² = 131072 triangles
constexpr float SIZE = 2000.0f;
constexpr int GROUND_LAYER = 8;

// The terms add up to at most 8 either way, so the ground stays between -8 and 8. The disc's
// height and the ray ends rely on that.
float heightAt(float x, float z) { return 6.0f * std::sin(x * 0.01f) * std::cos(z * 0.013f) + 2.0f * std::sin(z * 0.05f); }

// Ground mesh shared by both worlds, centred on the origin. BulletWorld keeps pointers into these
// vectors, so they must not change or move once filled.
struct Terrain {
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> triangles;
    Terrain() {
        const float cell = SIZE / GRID;
        // Both loops include GRID so that the far edge gets its vertices. Rows run along x, which
        // puts vertex (x, z) at index z * (GRID + 1) + x.
        for (int z = 0; z <= GRID; ++z) {
            for (int x = 0; x <= GRID; ++x) {
                const float px = -SIZE / 2 + x * cell, pz = -SIZE / 2 + z * cell;
                vertices.push_back({px, heightAt(px, pz), pz});
            }
        }
        for (int z = 0; z < GRID; ++z) {
            for (int x = 0; x < GRID; ++x) {
                // a and b are neighbours along x, c and d the same pair one row further in z. The
                // first cell has a = 0, b = 1, c = 257, d = 258 and gives triangles 0, 257, 1 and
                // 1, 257, 258, both wound to face up.
                const std::uint32_t a = z * (GRID + 1) + x, b = a + 1, c = a + GRID + 1, d = c + 1;
                triangles.insert(triangles.end(), {a, c, b, b, c, d});
            }
        }
    }
};

const Terrain& terrain() {
    // Built on the first call, which comes from a world's constructor and so before any timed
    // loop.
    static const Terrain t;
    return t;
}

// Level furniture: stars (trigger balls), rings and zones (trigger boxes), rocks and walls.
struct Prop {
    glm::vec3 position;
    // Full edge lengths for a box. For a sphere only x is read, as the radius.
    glm::vec3 size;
    bool sphere;
    bool trigger;
};

std::vector<Prop> props() {
    std::vector<Prop> out;
    for (int i = 0; i < 60; ++i) out.push_back({{-900.0f + i * 30.0f, 20.0f, std::sin(i * 0.7f) * 300.0f}, {2, 2, 2}, true, true});
    for (int i = 0; i < 20; ++i) out.push_back({{-800.0f + i * 80.0f, 20.0f, 200.0f}, {10, 10, 1}, false, true});
    // Four rows of twenty: i = 25 is column 5 of row 1, at x = -475 and z = -300. The height at
    // the origin is 0, so every one is centred at y = 5 whatever the ground below it.
    for (int i = 0; i < 80; ++i)
        out.push_back({{-950.0f + (i % 20) * 95.0f, heightAt(0, 0) + 5.0f, -600.0f + (i / 20) * 300.0f}, {8, 10, 8}, false, false});
    out.push_back({{0, 0, 0}, {SIZE, 1, SIZE}, false, true});  // world bounds volume
    return out;
}

// The disc flies level at 150 units per second, turning back inside the course.
glm::vec3 discVelocity(int step) {
    // A full turn takes about 628 steps. At 3.75 units per step the path is a circle of radius
    // about 375, which stays well inside the 2000-unit ground however long the benchmark runs.
    const float a = static_cast<float>(step) * 0.01f;
    return {150.0f * std::cos(a), 0.0f, 150.0f * std::sin(a)};
}

struct EngineWorld {
    // Declared before world, which is constructed from it and must be destroyed first.
    engine::Engine engine;
    engine::PhysicsWorld world{engine};
    engine::PhysicsBody* disc = nullptr;

    EngineWorld() {
        engine::SceneObject& ground = engine.createObject("Ground");
        // The ray benchmark's mask selects this layer, so its rays can only report the ground.
        ground.setLayer(GROUND_LAYER);
        const Terrain& t = terrain();
        ground.addComponent<engine::MeshCollider>()->setTriangles(t.vertices, t.triangles);
        for (const Prop& p : props()) {
            engine::SceneObject& o = engine.createObject("Prop");
            o.transform().setPosition(p.position);
            if (p.sphere) {
                auto* s = o.addComponent<engine::SphereCollider>();
                s->setRadius(p.size.x);
                s->setTrigger(p.trigger);
            } else {
                auto* b = o.addComponent<engine::BoxCollider>();
                b->setSize(p.size);
                b->setTrigger(p.trigger);
            }
        }
        engine::SceneObject& d = engine.createObject("Disc");
        d.setLayer(9);
        // High enough to clear the ground, which peaks below 8.
        d.transform().setPosition({0, 25, 0});
        d.addComponent<engine::SphereCollider>()->setRadius(0.5f);
        disc = d.addComponent<engine::PhysicsBody>();
        // Keeps the flight level, matching the zero gravity of BulletWorld.
        disc->setUseGravity(false);
        disc->setDrag(0.3f);
    }
};

// Member order matters: the world holds pointers to the four parts above it, and the shapes are
// declared before the objects that use them so that they are destroyed later.
struct BulletWorld {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    btTriangleIndexVertexArray arrays;
    std::unique_ptr<btBvhTriangleMeshShape> groundShape;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::unique_ptr<btRigidBody> disc;

    BulletWorld() {
        world.setGravity(btVector3(0, 0, 0));
        // Lets Bullet skip the bounds of inactive objects, which pays off because add puts the
        // static ones to sleep.
        world.setForceUpdateAllAabbs(false);
        const Terrain& t = terrain();
        btIndexedMesh part;
        part.m_numTriangles = static_cast<int>(t.triangles.size() / 3);
        // Bullet keeps this pointer and the vertex pointer without copying, so the terrain must
        // outlive the shape; being static, it does.
        part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(t.triangles.data());
        part.m_triangleIndexStride = 3 * sizeof(std::uint32_t);
        part.m_numVertices = static_cast<int>(t.vertices.size());
        part.m_vertexBase = reinterpret_cast<const unsigned char*>(t.vertices.data());
        part.m_vertexStride = sizeof(glm::vec3);
        arrays.addIndexedMesh(part, PHY_INTEGER);
        // The two flags ask for compressed tree bounds and for the tree to be built now, outside
        // the timing.
        groundShape = std::make_unique<btBvhTriangleMeshShape>(&arrays, true, true);
        add(groundShape.get(), btVector3(0, 0, 0), false);
        for (const Prop& p : props()) {
            if (p.sphere) {
                shapes.push_back(std::make_unique<btSphereShape>(p.size.x));
            } else {
                // Bullet takes half extents: a 10 × 10 × 1 ring becomes 5, 5, 0.5.
                shapes.push_back(std::make_unique<btBoxShape>(btVector3(p.size.x, p.size.y, p.size.z) * 0.5f));
            }
            add(shapes.back().get(), btVector3(p.position.x, p.position.y, p.position.z), p.trigger);
        }
        shapes.push_back(std::make_unique<btSphereShape>(0.5f));
        btVector3 inertia;
        shapes.back()->calculateLocalInertia(1, inertia);
        // With no motion state, the body takes its starting pose from the transform set in info
        // below.
        btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, shapes.back().get(), inertia);
        info.m_startWorldTransform.setIdentity();
        info.m_startWorldTransform.setOrigin(btVector3(0, 25, 0));
        disc = std::make_unique<btRigidBody>(info);
        // Bullet must never put the disc to sleep, or later steps would measure an idle world.
        disc->setActivationState(DISABLE_DEACTIVATION);
        // The disc covers 3.75 units in a step at full speed, far beyond this threshold, so
        // continuous collision runs on every such step. The swept sphere is slightly smaller than
        // the disc's 0.5 radius.
        disc->setCcdMotionThreshold(0.25f);
        disc->setCcdSweptSphereRadius(0.45f);
        world.addRigidBody(disc.get());
    }

    // The disc and objects are destroyed before world, so they are taken out here while its
    // pointers to them are still valid.
    ~BulletWorld() {
        world.removeRigidBody(disc.get());
        for (auto& o : objects) world.removeCollisionObject(o.get());
    }

    // Takes no ownership of the shape, which the caller must keep alive; the collision object goes
    // into objects.
    void add(btCollisionShape* shape, const btVector3& at, bool trigger) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shape);
        btTransform pose;
        pose.setIdentity();
        pose.setOrigin(at);
        o->setWorldTransform(pose);
        // A trigger still produces contacts but does not push the disc.
        o->setCollisionFlags(o->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT |
                             (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
        // Tuned as the engine does it: sleeping static objects keep their bounds between steps.
        o->setActivationState(ISLAND_SLEEPING);
        // The mask leaves out the static group, so the ground and props never pair with one
        // another, only with the disc.
        world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        objects.push_back(std::move(o));
    }
};

void BM_EngineStep(benchmark::State& state) {
    EngineWorld w;
    int step = 0;
    for (auto _ : state) {
        // Set afresh before each step, so speed lost to drag or contact does not build up and both
        // engines are given the same velocities.
        w.disc->setVelocity(discVelocity(step++));
        w.world.step(STEP);
    }
    benchmark::DoNotOptimize(w.disc->transform().position());
}
BENCHMARK(BM_EngineStep);

void BM_BulletStep(benchmark::State& state) {
    BulletWorld w;
    int step = 0;
    for (auto _ : state) {
        const glm::vec3 v = discVelocity(step++);
        w.disc->setLinearVelocity(btVector3(v.x, v.y, v.z));
        // Zero substeps makes Bullet advance once by exactly STEP instead of saving up time for
        // fixed substeps.
        w.world.stepSimulation(STEP, 0, STEP);
    }
    benchmark::DoNotOptimize(w.disc->getWorldTransform().getOrigin());
}
BENCHMARK(BM_BulletStep);

glm::vec3 rayOrigin(int i) {
    // Spreads the rays over -900 to 900, repeatably and without random draws. For i = 100, 3730
    // leaves 130 after division by 1800, so x is about -770.
    const float x = std::fmod(static_cast<float>(i) * 37.3f, SIZE * 0.9f) - SIZE * 0.45f;
    const float z = std::fmod(static_cast<float>(i) * 91.7f, SIZE * 0.9f) - SIZE * 0.45f;
    return {x, 40.0f, z};
}

void BM_EngineRaycastDown(benchmark::State& state) {
    EngineWorld w;
    int i = 0;
    for (auto _ : state) {
        // The origin at y = 40 is above the highest ground, so each ray starts outside the mesh.
        auto hit = w.world.raycast(rayOrigin(i++), {0, -1, 0}, std::numeric_limits<float>::infinity(),
                                   engine::layerBit(GROUND_LAYER));
        benchmark::DoNotOptimize(hit);
    }
}
BENCHMARK(BM_EngineRaycastDown);

void BM_BulletRaycastDown(benchmark::State& state) {
    BulletWorld w;
    int i = 0;
    for (auto _ : state) {
        const glm::vec3 o = rayOrigin(i++);
        // Bullet needs an end point; -100 is below the lowest ground, so the ray passes right
        // through it. A hit at y = 0 gives a fraction of 40 / 140, about 0.286.
        const btVector3 from(o.x, o.y, o.z), to(o.x, -100.0f, o.z);
        btCollisionWorld::ClosestRayResultCallback callback(from, to);
        w.world.rayTest(from, to, callback);
        benchmark::DoNotOptimize(callback.m_closestHitFraction);
    }
}
BENCHMARK(BM_BulletRaycastDown);

}  // namespace

BENCHMARK_MAIN();
