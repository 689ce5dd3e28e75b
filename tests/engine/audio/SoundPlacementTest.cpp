/*
 * Checks the left and right gains that SoundPlacement computes from a listener's transform, a
 * source position and an audible distance. A table covers exact directions and distances, and a
 * second test covers a slanted direction by comparing the ears.
 */
#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/audio/SoundPlacement.h"

#include <gtest/gtest.h>

#include <glm/vec3.hpp>

namespace {

using namespace engine;

struct PlacementCase {
    const char* what;
    float listenerYaw;  // degrees about +Y; 0 faces +Z with +X on the right
    glm::vec3 source;
    // Distance beyond which the source is silent: with 250, a source at 260 gives 0 in both ears.
    float audible;
    float left;
    float right;
};

TEST(SoundPlacementTest, EarsFollowWhereTheSoundIsSeenFrom) {
    const PlacementCase cases[] = {
        {"straight ahead, near", 0.0f, {0, 0, 5}, 250.0f, 1.0f, 1.0f},
        {"behind, near", 0.0f, {0, 0, -5}, 250.0f, 1.0f, 1.0f},
        {"at the listener", 0.0f, {0, 0, 0}, 250.0f, 1.0f, 1.0f},
        {"hard right, near", 0.0f, {6, 0, 0}, 250.0f, 0.0f, 1.0f},
        {"hard left, near", 0.0f, {-6, 0, 0}, 250.0f, 1.0f, 0.0f},
        {"ahead, twice the near distance", 0.0f, {0, 0, 2 * SoundPlacement::NEAR_DISTANCE}, 250.0f, 0.5f, 0.5f},
        {"beyond its audible distance", 0.0f, {0, 0, 260}, 250.0f, 0.0f, 0.0f},
        {"the listener turned right faces +X", 90.0f, {0, 0, 6}, 250.0f, 1.0f, 0.0f},
    };
    for (const PlacementCase& c : cases) {
        // A fresh engine for each row, so no earlier listener or rotation carries over.
        Engine engine;
        SceneObject& listener = engine.createObject("Camera");
        listener.transform().setEulerAngles({0.0f, c.listenerYaw, 0.0f});
        const SoundPlacement p = SoundPlacement::at(listener.transform(), c.source, c.audible);
        EXPECT_NEAR(p.left, c.left, 1e-3f) << c.what;
        EXPECT_NEAR(p.right, c.right, 1e-3f) << c.what;
    }
}

TEST(SoundPlacementTest, ASoundToOneSideIsLouderInThatEarAndNeverAboveFullGain) {
    Engine engine;
    SceneObject& listener = engine.createObject("Camera");
    listener.transform().setPosition({10, 2, -4});
    // Relative to the listener this is (-3, 0, 4), a distance of 5. The table has full gain
    // straight ahead at 5, so any difference between the ears comes from direction, not distance.
    const SoundPlacement leftAhead = SoundPlacement::at(listener.transform(), {7, 2, 4}, 250.0f);
    EXPECT_GT(leftAhead.left, leftAhead.right);
    EXPECT_LE(leftAhead.left, 1.0f);
    EXPECT_GT(leftAhead.right, 0.0f);
}

}  // namespace
