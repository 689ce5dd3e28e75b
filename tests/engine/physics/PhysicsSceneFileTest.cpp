/*
 * Loads a scene written as JSON and checks that colliders and bodies receive their declared
 * fields, first through getters and then through rays against the resulting shapes. The physics
 * types have to be registered before the engine loads the scene, as the file names them by string.
 * A second scene with an unknown enum name must fail to load and say why.
 */
#include "../TempDataFolder.h"
#include "PhysicsFixture.h"

#include "engine/ComponentRegistry.h"
#include "engine/LogCapture.h"
#include "engine/physics/PhysicsComponents.h"

using namespace engine;
using namespace physicstest;

TEST(PhysicsSceneFile, BodiesAndCollidersAreDeclaredWithTheirFields) {
    TempDataFolder data;
    // Each object sits on its own layer, which lets the ray checks below pick one shape at a time
    // although several lie under the same ray.
    data.write("scenes/course.json", R"({"objects": [
      {"name": "Disc", "layer": 9, "position": [0, 5, 0], "components": [
        {"type": "SphereCollider", "fields": {"radius": 0.4, "center": [0, 0.1, 0]}},
        {"type": "PhysicsBody", "fields": {"mass": 2, "isKinematic": true, "drag": 0.3, "angularDrag": 0.5,
                                           "useGravity": false, "detectCollisions": true}}]},
      {"name": "Ground", "layer": 8, "components": [
        {"type": "MeshCollider", "fields": {"vertices": [[-50, 0, -50], [50, 0, -50], [-50, 0, 50], [50, 0, 50]],
                                            "triangles": [0, 2, 1, 1, 2, 3]}}]},
      {"name": "Water", "layer": 4, "components": [
        {"type": "BoxCollider", "fields": {"size": [10, 1, 10], "isTrigger": true}}]},
      {"name": "Post", "components": [
        {"type": "CapsuleCollider", "fields": {"radius": 1, "height": 6, "direction": "Z"}}]}
    ]})");
    data.write("scenes/bad.json", R"({"objects": [
      {"components": [{"type": "CapsuleCollider", "fields": {"direction": "W"}}]}]})");
    // Declared before the engine, which is given a pointer to it, so it also outlives the engine.
    ComponentRegistry registry;
    registerPhysicsComponents(registry);
    Engine engine({data.path(), 0, &registry});
    PhysicsWorld world(engine);
    ASSERT_TRUE(engine.loadScene("course"));
    engine.runFrame(STEP);

    auto* body = engine.find("Disc")->getComponent<PhysicsBody>();
    ASSERT_TRUE(body);
    EXPECT_EQ(body->mass(), 2.0f);
    EXPECT_TRUE(body->isKinematic());
    EXPECT_FLOAT_EQ(body->drag(), 0.3f);
    EXPECT_FLOAT_EQ(body->angularDrag(), 0.5f);
    EXPECT_FALSE(body->useGravity());
    auto* sphere = engine.find("Disc")->getComponent<SphereCollider>();
    EXPECT_FLOAT_EQ(sphere->radius(), 0.4f);
    EXPECT_EQ(engine.find("Post")->getComponent<CapsuleCollider>()->axis(), CapsuleAxis::Z);
    auto* ground = engine.find("Ground")->getComponent<MeshCollider>();
    ASSERT_TRUE(ground->mesh());
    EXPECT_EQ(ground->mesh()->triangleCount(), 2u);

    // At x = 20, z = 20 the ray meets the second triangle, since the shared diagonal runs where x
    // + z = 0. The ground lies at height 0, so the distance is 10.
    auto hit = world.raycast({20, 10, 20}, {0, -1, 0}, 100.0f, layerBit(8));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, ground);
    EXPECT_NEAR(hit->distance, 10.0f, 1e-3f);
    hit = world.raycast({0, 10, 0}, {0, -1, 0}, 100.0f, layerBit(9));
    ASSERT_TRUE(hit);
    // Height 5, plus the centre offset 0.1, plus the radius 0.4. The value is right only if the
    // position and both collider fields were read.
    EXPECT_NEAR(hit->point.y, 5.5f, 1e-3f);
    hit = world.raycast({0, 10, 0}, {0, -1, 0}, 100.0f, layerBit(4));
    ASSERT_TRUE(hit);
    // Rays report triggers by default, so the water volume is found even though it is not solid.
    EXPECT_TRUE(hit->collider->isTrigger());

    // Started only now, so the error found below belongs to the bad scene.
    LogCapture log;
    EXPECT_FALSE(engine.loadScene("bad"));
    EXPECT_TRUE(log.contains(LogLevel::Error, "bad enum name 'W' (expected one of X, Y, Z)"));
}
