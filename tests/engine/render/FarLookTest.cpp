#include "engine/render/FarLook.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(FarLookTest, ASmallObjectOnScreenTakesItsFarLook) {
    // 640 pixels high at 60 degrees: a unit at distance one spans about 554 pixels.
    const float ppu = pixelsPerUnitAtOne(60.0f, 640.0f);
    EXPECT_NEAR(ppu, 554.26f, 0.01f);
    // A ring of radius 1 (bounds' half-size 1 x 0.14 x 1): about 2.83 units across.
    const Bounds ring{{0, 0, 0}, {1.0f, 0.14f, 1.0f}};
    const float across = 2.0f * glm::length(ring.extents);
    const float atThreshold = across * ppu / FAR_LOOK_BELOW_PIXELS;
    struct Case {
        float distance;
        float pixelsPerUnit;
        bool far;
    } cases[] = {
        {10.0f, ppu, false},
        {atThreshold * 0.99f, ppu, false},
        {atThreshold * 1.01f, ppu, true},
        {5000.0f, ppu, true},
        {5000.0f, 0.0f, false},  // no perspective
        {0.0f, ppu, false},      // the camera inside the object
        {-1.0f, ppu, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(drawsFarLook(ring, c.distance, c.pixelsPerUnit), c.far) << c.distance << " " << c.pixelsPerUnit;
    }
    EXPECT_EQ(pixelsPerUnitAtOne(0.0f, 640.0f), 0.0f);
}

}  // namespace
