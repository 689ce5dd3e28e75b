/*
 * Forwards ray casts to the world of whichever engine is current at the call, and reduces the
 * optional result to a bool and an out parameter.
 */
#include "engine/physics/Physics.h"

#include "engine/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

bool Physics::raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                      LayerMask layerMask) {
    Engine* engine = Engine::currentOrNull();
    PhysicsWorld* world = engine ? PhysicsWorld::of(*engine) : nullptr;
    if (!world) return false;
    auto found = world->raycast(origin, direction, maxDistance, layerMask);
    // On a miss the caller's hit keeps its old contents, so test the result before reading it.
    if (!found) return false;
    hit = *found;
    return true;
}

bool Physics::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, LayerMask layerMask) {
    RaycastHit hit;
    return raycast(origin, direction, hit, maxDistance, layerMask);
}

}  // namespace engine
