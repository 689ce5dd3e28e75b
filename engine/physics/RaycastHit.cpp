/*
 * Reaches a hit's object through its collider, null when nothing was hit.
 */
#include "engine/physics/RaycastHit.h"

#include "engine/physics/Collider.h"

namespace engine {

SceneObject* RaycastHit::object() const { return collider ? &collider->sceneObject() : nullptr; }

}  // namespace engine
