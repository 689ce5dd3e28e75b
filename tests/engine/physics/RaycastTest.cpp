/*
 * Checks what a ray reports against boxes, spheres, capsules and meshes: the nearest hit on the
 * masked layers, its distance, point and normal. Most tests cast straight down, so the distance is
 * the start height minus the top of the shape. Several change a collider and cast again without
 * running a step, which fixes the rule that queries see the present state and not that of the last
 * step.
 */
#include "PhysicsFixture.h"

#include "engine/physics/Physics.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"

using namespace engine;
using namespace physicstest;

namespace {
constexpr int WATER = 4, GROUND = 8, DISC = 9;
}

TEST_F(PhysicsTest, RaysFindTheNearestColliderOnTheMaskedLayersTriggersIncluded) {
    // Centre -1 and height 2 put the top of the ground at 0. The water, centred at 1 with height
    // 2, reaches from 0 to 2 and lies on it.
    BoxCollider& ground = box("Ground", {0, -1, 0}, {100, 2, 100}, false, GROUND);
    BoxCollider& water = box("Water", {30, 1, 0}, {20, 2, 20}, true, WATER);
    PhysicsBody& disc = ball("Disc", {0, 20, 0});
    disc.sceneObject().setLayer(DISC);
    // Kinematic, so nothing but code can move the disc away from height 20.
    disc.setKinematic(true);
    const LayerMask groundAndWater = layerBit(WATER) | layerBit(GROUND);

    // A null collider means that no hit is expected, except in the "everything" case, which the
    // loop handles by its label and compares by body.
    struct Case {
        const char* label;
        glm::vec3 origin;
        LayerMask mask;
        bool triggers;
        Collider* collider;  // null: no hit
        float distance;
    };
    // Over x = 30 the water's top is at 2, so a ray from 20 travels 18. Masking the water out or
    // leaving triggers out lets it go on to the ground at 20. The first ray starts at the disc's
    // own centre, where the mask must keep the disc out.
    const Case cases[] = {
        {"ground below the disc, disc not in the mask", {0, 20, 0}, groundAndWater, true, &ground, 20.0f},
        {"everything: the disc first", {0, 25, 0}, ALL_LAYERS, true, nullptr, 0.0f},
        {"water volume above the ground", {30, 20, 0}, groundAndWater, true, &water, 18.0f},
        {"ground only looks through the water", {30, 20, 0}, layerBit(GROUND), true, &ground, 20.0f},
        {"triggers left out", {30, 20, 0}, groundAndWater, false, &ground, 20.0f},
        {"nothing on the mask", {30, 20, 0}, layerBit(3), true, nullptr, 0.0f},
        {"outside the world", {500, 20, 0}, ALL_LAYERS, true, nullptr, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto hit = world.raycast(c.origin, {0, -1, 0}, std::numeric_limits<float>::infinity(), c.mask, c.triggers);
        if (std::string(c.label).starts_with("everything")) {
            ASSERT_TRUE(hit);
            // The disc's top is at 20.5 and the ray starts at 25, so the disc comes well before
            // the ground. Hits on a collider with a body name that body.
            EXPECT_EQ(hit->body, &disc);
            continue;
        }
        if (!c.collider) {
            EXPECT_FALSE(hit);
            continue;
        }
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->collider, c.collider);
        EXPECT_EQ(hit->object(), &c.collider->sceneObject());
        // The distance is in world units along the ray, so for a ray going down the point's height
        // is the start height minus it.
        EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit->point.y, c.origin.y - c.distance, 1e-3f);
        EXPECT_NEAR(hit->normal.y, 1.0f, 1e-4f);
    }
    // A limited ray stops short; a zero direction hits nothing.
    EXPECT_FALSE(world.raycast({0, 20, 0}, {0, -1, 0}, 19.0f, groundAndWater));
    // The direction need not have length 1; the ground at 20 is within the limit of 21.
    EXPECT_TRUE(world.raycast({0, 20, 0}, {0, -5, 0}, 21.0f, groundAndWater));
    EXPECT_FALSE(world.raycast({0, 20, 0}, {0, 0, 0}));

    // The static form uses the current engine's world.
    RaycastHit hit;
    // The hit comes back through the reference and the return value says whether there was one.
    // The water's top is 18 below the start, well inside the limit.
    ASSERT_TRUE(Physics::raycast({30, 20, 0}, {0, -1, 0}, hit, 100.0f, groundAndWater));
    EXPECT_EQ(hit.collider, &water);
}

TEST_F(PhysicsTest, RaysSeeCollidersWhereCodeHasJustMovedThem) {
    PhysicsBody& disc = ball("Disc", {0, 0, 0});
    disc.setKinematic(true);
    disc.sceneObject().setLayer(DISC);
    BoxCollider& block = box("Block", {0, 0, 10}, {1, 1, 1});
    // One step lets the world take in the old places first. The moves that follow are then real
    // changes to known colliders, with no further step before the rays.
    steps(1);
    disc.transform().setPosition({5, 0, 0});
    block.transform().setPosition({0, 0, 20});
    auto hit = world.raycast({5, 10, 0}, {0, -1, 0}, 100.0f, layerBit(DISC));
    ASSERT_TRUE(hit);
    // The disc's top is at 0.5, so a ray from 10 travels 9.5. At the old place this ray would have
    // missed it.
    EXPECT_NEAR(hit->distance, 9.5f, 1e-3f);
    hit = world.raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    // The block's near face is at 20 - 0.5 = 19.5; before the move it was at 9.5.
    EXPECT_NEAR(hit->distance, 19.5f, 1e-3f);
}

TEST_F(PhysicsTest, CollidersFollowScaleAndSizeChanges) {
    SceneObject& star = object("Star", {0, 0, 0});
    auto* sphere = star.addComponent<SphereCollider>();
    sphere->setRadius(1.0f);
    sphere->setTrigger(true);
    auto hit = world.raycast({0, 10, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    // 10 minus the radius 1. The larger radius gives 10 - 3 = 7, and scale 2 on top of it makes
    // the radius 6 and the distance 4.
    EXPECT_NEAR(hit->distance, 9.0f, 1e-3f);
    sphere->setRadius(3.0f);
    hit = world.raycast({0, 10, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 7.0f, 1e-3f);
    star.transform().setLocalScale(glm::vec3(2.0f));
    hit = world.raycast({0, 10, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 4.0f, 1e-3f);
    star.setActive(false);
    // An inactive object takes no part in queries, without a step in between.
    EXPECT_FALSE(world.raycast({0, 10, 0}, {0, -1, 0}));
}

TEST_F(PhysicsTest, CapsulesAndOffsetCentresHaveTheirSize) {
    SceneObject& pole = object("Pole", {0, 0, 0});
    auto* capsule = pole.addComponent<CapsuleCollider>();
    capsule->setRadius(0.5f);
    capsule->setHeight(4.0f);
    capsule->setCenter({0, 1, 0});
    auto hit = world.raycast({0, 10, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    // The height includes the round ends: half of 4 above the centre at 1 reaches 3. If the ends
    // came on top, it would be 3.5.
    EXPECT_NEAR(hit->point.y, 3.0f, 1e-3f);
    capsule->setAxis(CapsuleAxis::X);
    // Lying along X, the capsule has its tip at 2. The ray runs at height 1 to pass through the
    // offset centre.
    hit = world.raycast({10, 1, 0}, {-1, 0, 0});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.x, 2.0f, 1e-3f);
}

TEST_F(PhysicsTest, MeshCollidersTakeTheRenderMeshAndShareItsTriangles) {
    auto mesh = std::make_shared<Mesh>("Ground");
    mesh->setVertices({{-10, 0, -10}, {10, 0, -10}, {-10, 0, 10}, {10, 0, 10}});
    ASSERT_TRUE(mesh->setTriangles({0, 2, 1, 1, 2, 3}));
    SceneObject& a = object("A", {0, 0, 0});
    a.addComponent<MeshFilter>()->setMesh(mesh);
    // No mesh is set on this one: it takes the mesh of the MeshFilter on its own object, which is
    // therefore added first.
    auto* first = a.addComponent<MeshCollider>();
    SceneObject& b = object("B", {0, -5, 0});
    auto* second = b.addComponent<MeshCollider>();
    ASSERT_TRUE(second->setMesh(std::shared_ptr<const Mesh>(mesh)));
    ASSERT_TRUE(first->mesh());
    // The same pointer, not just equal content: two colliders on one render mesh share one set of
    // collision triangles.
    EXPECT_EQ(first->mesh(), second->mesh());
    auto hit = world.raycast(Ray{{3, 10, 3}, {0, -1, 0}});
    ASSERT_TRUE(hit);
    // Both meshes lie under the ray, at heights 0 and -5, and the upper one must win.
    EXPECT_EQ(hit->collider, first);
    EXPECT_NEAR(hit->distance, 10.0f, 1e-3f);

    // A changed mesh is built anew.
    mesh->setVertices({{-10, 1, -10}, {10, 1, -10}, {-10, 1, 10}, {10, 1, 10}});
    ASSERT_TRUE(second->setMesh(std::shared_ptr<const Mesh>(mesh)));
    // The shared triangles are tied to the mesh content, so the same Mesh object with new vertices
    // must not give back the old set.
    EXPECT_NE(first->mesh(), second->mesh());
}
