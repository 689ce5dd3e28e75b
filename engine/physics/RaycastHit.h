#pragma once

#include <glm/vec3.hpp>

namespace engine {

class Collider;
class PhysicsBody;
class SceneObject;

// The nearest collider a ray met.
struct RaycastHit {
    glm::vec3 point{0.0f};
    // The surface normal at the point, facing the ray's origin side.
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    Collider* collider = nullptr;
    // The body the collider belongs to, or null for a static collider.
    PhysicsBody* body = nullptr;

    SceneObject* object() const;
};

}  // namespace engine
