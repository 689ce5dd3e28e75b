/*
 * Stores the settings common to the collider shapes and keeps the physics world informed of them.
 * Enabling adds the collider to the engine's world, disabling or destruction removes it, and a
 * changed setting in between marks it dirty. Without a world the settings are simply kept.
 */
#include "engine/physics/Collider.h"

#include "engine/Engine.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Collider::~Collider() {
    // The world must not keep a pointer to a destroyed collider.
    if (world_) world_->remove(*this);
}

void Collider::setTrigger(bool trigger) {
    if (trigger_ == trigger) return;
    trigger_ = trigger;
    shapeChanged();
}

void Collider::setCenter(const glm::vec3& center) {
    if (center_ == center) return;
    center_ = center;
    shapeChanged();
}

void Collider::setFriction(float friction) {
    friction_ = friction < 0.0f ? 0.0f : friction;
    shapeChanged();
}

void Collider::setBounciness(float bounciness) {
    // Kept within 0..1: 1.5 is stored as 1, -0.2 as 0.
    bounciness_ = bounciness < 0.0f ? 0.0f : (bounciness > 1.0f ? 1.0f : bounciness);
    shapeChanged();
}

PhysicsBody* Collider::attachedBody() const { return sceneObject().getComponent<PhysicsBody>(); }

void Collider::onEnable() {
    if (PhysicsWorld* world = PhysicsWorld::of(engine())) world->add(*this);
}

void Collider::onDisable() {
    if (world_) world_->remove(*this);
}

void Collider::shapeChanged() {
    if (world_) world_->markDirty(*this);
}

}  // namespace engine
