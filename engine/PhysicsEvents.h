#pragma once

#include <glm/vec3.hpp>

namespace engine {

class Component;
class SceneObject;

// What a component hears when a trigger volume is entered or left: the other side.
struct TriggerEvent {
    SceneObject* other = nullptr;
    // The other side's collider component (null when the backend has none to name).
    Component* otherCollider = nullptr;
};

// A solid contact's first touch, seen from one side.
struct Collision {
    SceneObject* other = nullptr;
    Component* otherCollider = nullptr;
    glm::vec3 point{0.0f};
    // Points from the other body towards this one.
    glm::vec3 normal{0.0f};
    glm::vec3 relativeVelocity{0.0f};
};

}  // namespace engine
