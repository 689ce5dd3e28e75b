#pragma once

namespace engine {

class ComponentRegistry;

// Registers PhysicsBody, SphereCollider, BoxCollider, CapsuleCollider and MeshCollider with their
// scene-file fields.
void registerPhysicsComponents(ComponentRegistry& registry);

}  // namespace engine
