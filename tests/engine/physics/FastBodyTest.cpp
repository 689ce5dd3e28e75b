/*
 * Checks that quick balls stop at thin walls and at a mesh of flat triangles, which a test of only
 * the end position of each step would miss. Recorders on the objects show that the hit was also
 * reported once. The last test feeds unusable vertex and index lists to the mesh factory and reads
 * back the reason.
 */
#include "PhysicsFixture.h"

using namespace engine;
using namespace physicstest;

namespace {

// A flat square of 2 × cells² triangles at height 0.
std::shared_ptr<const CollisionMesh> groundMesh(int cells, float size) {
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> triangles;
    const float cell = size / cells;
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x) vertices.push_back({-size / 2 + x * cell, 0.0f, -size / 2 + z * cell});
    for (int z = 0; z < cells; ++z) {
        for (int x = 0; x < cells; ++x) {
            // Vertices are stored row by row with cells + 1 in each row. For 16 cells, the cell at
            // x = 2, z = 1 has a = 19, b = 20, c = 36 and d = 37. The order a, c, b makes the
            // triangle's normal point up, and b, c, d keeps the same winding.
            const std::uint32_t a = z * (cells + 1) + x, b = a + 1, c = a + cells + 1, d = c + 1;
            triangles.insert(triangles.end(), {a, c, b, b, c, d});
        }
    }
    return CollisionMesh::create(std::move(vertices), std::move(triangles));
}

}  // namespace

// At 150 units per second a step moves 3.75 units, far more than the disc's size.
TEST_F(PhysicsTest, AFastDiscDoesNotPassThroughAThinWall) {
    for (float thickness : {0.1f, 0.02f}) {
        SCOPED_TRACE(thickness);
        BoxCollider& wall = box("Wall", {10, 0, 0}, {thickness, 20, 20});
        auto* wallLog = wall.sceneObject().addComponent<Recorder>();
        PhysicsBody& disc = ball("Disc", {0, 0, 0}, 0.25f);
        auto* discLog = disc.sceneObject().addComponent<Recorder>();
        disc.setVelocity({150, 0, 0});
        steps(20);
        // Unchecked, the disc would go from 7.5 to 11.25 in its third step and never overlap the
        // wall at the end of a step.
        EXPECT_LT(disc.transform().position().x, 10.0f);
        EXPECT_EQ(discLog->summary(), (std::vector<std::string>{"contact Wall"}));
        EXPECT_EQ(wallLog->summary(), (std::vector<std::string>{"contact Disc"}));
        wall.sceneObject().destroy();
        disc.sceneObject().destroy();
        steps(1);
    }
}

TEST_F(PhysicsTest, AFastDiscDoesNotPassThroughATriangleMeshGround) {
    SceneObject& ground = object("Ground", {0, 0, 0}, 8);
    ground.addComponent<MeshCollider>()->setMesh(groundMesh(16, 400.0f));
    PhysicsBody& disc = ball("Disc", {0.3f, 30, 0.7f}, 0.25f);
    auto* discLog = disc.sceneObject().addComponent<Recorder>();
    disc.setVelocity({40, -150, 0});
    // The drop is 3.75 a step from height 30, so the ground is met in the eighth step; the rest
    // show that the disc doesn't sink through later.
    steps(20);
    EXPECT_GT(disc.transform().position().y, 0.0f);
    EXPECT_EQ(discLog->summary(), (std::vector<std::string>{"contact Ground"}));
}

TEST_F(PhysicsTest, BadCollisionMeshesAreRefusedWithTheReason) {
    std::string error;
    // Both indices exist here, so only their count can be the reason for the refusal.
    EXPECT_FALSE(CollisionMesh::create({{0, 0, 0}, {1, 0, 0}}, {0, 1}, &error));
    EXPECT_EQ(error, "the triangle index count 2 is not a multiple of three");
    EXPECT_FALSE(CollisionMesh::create({{0, 0, 0}, {1, 0, 0}}, {0, 1, 2}, &error));
    EXPECT_EQ(error, "triangle index 2 is past the 2 vertices");
    // Zero indices is a multiple of three and none is out of range, so emptiness needs its own
    // check.
    EXPECT_FALSE(CollisionMesh::create({}, {}, &error));
    EXPECT_EQ(error, "a collision mesh needs at least one triangle");
}
