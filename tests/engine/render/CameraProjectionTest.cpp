#include "engine/render/CameraProjection.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <gtest/gtest.h>

namespace {

using engine::Bounds;
using engine::CameraProjection;

void expectNear(const glm::vec3& a, const glm::vec3& b, float tolerance, const char* what) {
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

CameraProjection turnedCamera(bool orthographic) {
    CameraProjection c;
    const glm::quat rotation = glm::angleAxis(glm::radians(30.0f), glm::normalize(glm::vec3(0.3f, 1.0f, 0.2f)));
    c.position = {4.0f, 2.5f, -7.0f};
    c.right = rotation * glm::vec3(1, 0, 0);
    c.up = rotation * glm::vec3(0, 1, 0);
    c.forward = rotation * glm::vec3(0, 0, 1);
    c.fieldOfView = 50.0f;
    c.nearClip = 0.5f;
    c.farClip = 500.0f;
    c.orthographic = orthographic;
    c.orthographicSize = 6.0f;
    c.pixelRect = {100.0f, 40.0f, 1136.0f, 640.0f};  // a camera on part of the screen
    return c;
}

TEST(CameraProjection, CentreAndCornersOfTheView) {
    CameraProjection c;
    c.pixelRect = {0, 0, 480, 320};
    c.fieldOfView = 90.0f;
    // Straight ahead lands in the middle; depth is the distance along forward.
    expectNear(c.worldToScreenPoint({0, 0, 10}), {240, 160, 10}, 1e-3f, "centre");
    // At 90° the top edge at depth d is d up; right is along +x.
    expectNear(c.worldToScreenPoint({15, 10, 10}), {480, 320, 10}, 1e-3f, "top-right");
    expectNear(c.worldToScreenPoint({-15, -10, 10}), {0, 0, 10}, 1e-3f, "bottom-left");
    // Behind the camera the depth turns negative.
    EXPECT_LT(c.worldToScreenPoint({0, 0, -3}).z, 0.0f);
}

TEST(CameraProjection, WorldScreenRoundTripsAndRaysHitThePoint) {
    for (bool orthographic : {false, true}) {
        const CameraProjection c = turnedCamera(orthographic);
        for (const glm::vec3 world : {glm::vec3(4, 2.5f, 3), glm::vec3(-1, 6, 20), glm::vec3(12, -3, 40)}) {
            const glm::vec3 screen = c.worldToScreenPoint(world);
            ASSERT_GT(screen.z, 0.0f);
            expectNear(c.screenToWorldPoint(screen), world, 1e-3f, orthographic ? "ortho" : "persp");

            const engine::Ray ray = c.screenPointToRay({screen.x, screen.y});
            EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
            // The ray starts on the near plane and passes through the point.
            EXPECT_NEAR(c.worldToCamera(ray.origin).z, c.nearClip, 1e-4f);
            const float along = glm::dot(world - ray.origin, ray.direction);
            expectNear(ray.pointAt(along), world, 2e-3f, "on ray");
        }
    }
}

TEST(CameraProjection, MatricesAgreeWithTheScreenHelpers) {
    for (bool orthographic : {false, true}) {
        const CameraProjection c = turnedCamera(orthographic);
        const glm::vec3 world(-1, 6, 20);
        const glm::vec4 clip = c.projectionMatrix() * c.viewMatrix() * glm::vec4(world, 1.0f);
        const glm::vec3 ndc = glm::vec3(clip) / clip.w;
        const glm::vec3 screen = c.worldToScreenPoint(world);
        EXPECT_NEAR(c.pixelRect.x + (ndc.x + 1) * 0.5f * c.pixelRect.z, screen.x, 1e-2f);
        EXPECT_NEAR(c.pixelRect.y + (ndc.y + 1) * 0.5f * c.pixelRect.w, screen.y, 1e-2f);
        // Depth runs from -1 at the near to +1 at the far plane.
        for (float depth : {c.nearClip, c.farClip}) {
            const glm::vec4 p = c.projectionMatrix() * glm::vec4(0, 0, depth, 1);
            EXPECT_NEAR(p.z / p.w, depth == c.nearClip ? -1.0f : 1.0f, 1e-4f);
        }
    }
}

TEST(CameraProjection, ViewVolumeKeepsWhatCouldBeSeen) {
    for (bool orthographic : {false, true}) {
        CameraProjection c;
        c.fieldOfView = 90.0f;  // edges at |x| = 1.5 z, |y| = z on a 480 × 320 view
        c.orthographic = orthographic;
        c.orthographicSize = 10.0f;  // edges at |x| = 15, |y| = 10
        c.nearClip = 1.0f;
        c.farClip = 100.0f;
        struct Case {
            glm::vec3 center;
            glm::vec3 extents;
            bool seen;
        };
        for (const Case& k : {Case{{0, 0, 10}, {1, 1, 1}, true},        // straight ahead
                              Case{{0, 0, -10}, {1, 1, 1}, false},      // behind
                              Case{{0, 0, 0.2f}, {0.1f, 0.1f, 0.5f}, false},  // before the near plane
                              Case{{0, 0, 0.2f}, {0.1f, 0.1f, 1.0f}, true},   // reaching past it
                              Case{{0, 0, 150}, {1, 1, 40}, false},     // beyond the far plane
                              Case{{0, 0, 150}, {1, 1, 60}, true},      // reaching into the view
                              Case{{0, 25, 10}, {1, 1, 1}, false},      // above the top edge
                              Case{{0, 11, 10}, {0, 1.5f, 0}, true},    // straddling it
                              Case{{-40, 0, 10}, {1, 1, 1}, false}}) {  // far off to the left
            EXPECT_EQ(c.canSee(Bounds{k.center, k.extents}), k.seen)
                << (orthographic ? "ortho " : "persp ") << k.center.x << "," << k.center.y << "," << k.center.z;
        }
    }
}

}  // namespace
