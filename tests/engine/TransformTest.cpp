/*
 * Checks the transform maths against vectors worked out by hand: Euler angles to quaternions and
 * back, what a child takes from its parent, and aiming and orbiting. Results pass through float
 * trigonometry, so vectors are compared within a small tolerance.
 */
#include "engine/Engine.h"
#include "engine/LogCapture.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

void expectNear(const glm::vec3& a, const glm::vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(Transform, EulerAnglesRoundTrip) {
    const glm::vec3 cases[] = {{0, 0, 0}, {30, 0, 0}, {0, 90, 0}, {0, 0, 45}, {10, 200, 300}, {80, 45, 10}, {350, 1, 359}};
    for (const glm::vec3& degrees : cases) {
        SCOPED_TRACE(testing::Message() << degrees.x << " " << degrees.y << " " << degrees.z);
        glm::quat q = Transform::fromEuler(degrees);
        glm::quat back = Transform::fromEuler(Transform::toEuler(q));
        // The quaternions q and -q are the same turn, so the sign of the dot product is dropped.
        // Angles are not compared, because different triples can give one turn.
        EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-5f);
    }
    // Z first, then X, then Y: yaw 90 after pitch 90 turns forward to straight down.
    expectNear(Transform::fromEuler({90, 90, 0}) * glm::vec3(0, 0, 1), {0, -1, 0});
    expectNear(Transform::toEuler(Transform::fromEuler({0, 90, 0})), {0, 90, 0});
}

TEST(Transform, ParentsCarryChildren) {
    Engine engine;
    SceneObject& parent = engine.createObject("parent");
    SceneObject& child = engine.createObject("child", &parent.transform());
    Transform& p = parent.transform();
    Transform& c = child.transform();
    c.setLocalPosition({0, 0, 1});
    p.setPosition({10, 0, 0});
    p.setEulerAngles({0, 90, 0});
    p.setLocalScale(glm::vec3(2.0f));
    // The child's (0, 0, 1) is scaled to (0, 0, 2), turned by yaw 90 to (2, 0, 0), then moved by
    // (10, 0, 0).
    expectNear(c.position(), {12, 0, 0});
    expectNear(c.forward(), {1, 0, 0});
    expectNear(p.inverseTransformPoint(c.position()), {0, 0, 1});
    expectNear(p.transformDirection({0, 0, 1}), {1, 0, 0});
    // Unlike transformDirection() above, this keeps the parent's scale of 2.
    expectNear(p.transformVector({0, 0, 1}), {2, 0, 0});

    // Keeping the world place when re-parented, or the local values when asked.
    c.setParent(nullptr);
    expectNear(c.position(), {12, 0, 0});
    expectNear(c.lossyScale(), glm::vec3(2.0f));
    c.setParent(&p, false);
    // While it had no parent, the local position was the world one; passing false keeps those
    // numbers and lets the world place change.
    expectNear(c.localPosition(), {12, 0, 0});
    EXPECT_EQ(p.find("child"), &c);
    EXPECT_EQ(p.childCount(), 1);

    LogCapture log;
    // This would close a loop, so it is refused with an error and p stays a root.
    p.setParent(&c);
    EXPECT_EQ(p.parent(), nullptr);
    EXPECT_TRUE(log.contains(LogLevel::Error, "below its own descendant"));
}

TEST(Transform, LookAtAndRotateAround) {
    Engine engine;
    Transform& t = engine.createObject("camera").transform();
    t.setPosition({0, 0, -5});
    t.lookAt(glm::vec3(5, 0, -5));
    expectNear(t.forward(), {1, 0, 0});
    expectNear(t.up(), {0, 1, 0});
    t.lookAt(glm::vec3(0, 10, -5));
    expectNear(t.forward(), {0, 1, 0});
    t.setPosition({1, 0, 0});
    t.rotateAround({0, 0, 0}, {0, 1, 0}, 90);
    // Yaw 90 takes +z to +x, and so +x to -z.
    expectNear(t.position(), {0, 0, -1});
}

}  // namespace
