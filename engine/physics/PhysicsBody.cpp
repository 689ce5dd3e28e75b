/*
 * Holds a body's settings and motion and passes changes to the world in two ways: mass, kinematic
 * and collision changes mark the body dirty, while velocity changes are handed over at once.
 * Forces and torques add up in one sum per mode until the next step, except linear impulses and
 * velocity changes, which go straight through setVelocity. Without a world the values are simply
 * stored.
 */
#include "engine/physics/PhysicsBody.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

PhysicsBody::PhysicsBody() = default;

PhysicsBody::~PhysicsBody() {
    if (world_) world_->remove(*this);
}

void PhysicsBody::setMass(float mass) {
    // Written as a negated comparison so that NaN is refused too.
    if (!(mass > 0.0f)) {
        Log::error("PhysicsBody: a mass must be above 0, not " + std::to_string(mass));
        return;
    }
    mass_ = mass;
    structureChanged();
}

void PhysicsBody::setKinematic(bool kinematic) {
    if (kinematic_ == kinematic) return;
    kinematic_ = kinematic;
    // Motion and gathered forces are dropped in both directions of the switch, so nothing added
    // earlier acts on the body once it is dynamic again.
    velocity_ = glm::vec3(0.0f);
    angularVelocity_ = glm::vec3(0.0f);
    force_ = acceleration_ = torque_ = angularAcceleration_ = angularImpulse_ = angularVelocityChange_ = glm::vec3(0.0f);
    structureChanged();
}

void PhysicsBody::setDetectCollisions(bool detect) {
    if (detectCollisions_ == detect) return;
    detectCollisions_ = detect;
    structureChanged();
}

void PhysicsBody::setVelocity(const glm::vec3& velocity) {
    if (kinematic_) return;
    velocity_ = velocity;
    if (world_) world_->applyVelocity(*this);
}

void PhysicsBody::setAngularVelocity(const glm::vec3& angularVelocity) {
    if (kinematic_) return;
    angularVelocity_ = angularVelocity;
    if (world_) world_->applyVelocity(*this);
}

void PhysicsBody::addForce(const glm::vec3& force, ForceMode mode) {
    if (kinematic_) return;
    switch (mode) {
    case ForceMode::Force: force_ += force; break;
    case ForceMode::Acceleration: acceleration_ += force; break;
    // With mass 2, an impulse of (0, 6, 0) adds 3 to the y velocity, and velocity() shows it right
    // after the call.
    case ForceMode::Impulse: setVelocity(velocity_ + force / mass_); break;
    case ForceMode::VelocityChange: setVelocity(velocity_ + force); break;
    }
}

void PhysicsBody::addRelativeForce(const glm::vec3& force, ForceMode mode) {
    // The vector is turned into world space with the orientation at the time of the call; a later
    // rotation does not turn what was already added.
    addForce(transform().transformDirection(force), mode);
}

void PhysicsBody::addTorque(const glm::vec3& torque, ForceMode mode) {
    if (kinematic_) return;
    // No case touches angularVelocity_, so unlike a linear impulse, a torque impulse does not show
    // in angularVelocity() right after the call.
    switch (mode) {
    case ForceMode::Force: torque_ += torque; break;
    case ForceMode::Acceleration: angularAcceleration_ += torque; break;
    case ForceMode::Impulse: angularImpulse_ += torque; break;
    case ForceMode::VelocityChange: angularVelocityChange_ += torque; break;
    }
}

void PhysicsBody::addRelativeTorque(const glm::vec3& torque, ForceMode mode) {
    addTorque(transform().transformDirection(torque), mode);
}

void PhysicsBody::onEnable() {
    if (PhysicsWorld* world = PhysicsWorld::of(engine())) world->add(*this);
}

void PhysicsBody::onDisable() {
    if (world_) world_->remove(*this);
}

void PhysicsBody::structureChanged() {
    if (world_) world_->markDirty(*this);
}

void PhysicsBody::registerFields(FieldList<PhysicsBody>& fields) {
    fields.setter<float>("mass", [](PhysicsBody& b, const float& v) { b.setMass(v); });
    fields.setter<bool>("isKinematic", [](PhysicsBody& b, const bool& v) { b.setKinematic(v); });
    fields.setter<float>("drag", [](PhysicsBody& b, const float& v) { b.setDrag(v); });
    fields.setter<float>("angularDrag", [](PhysicsBody& b, const float& v) { b.setAngularDrag(v); });
    fields.setter<bool>("useGravity", [](PhysicsBody& b, const bool& v) { b.setUseGravity(v); });
    fields.setter<bool>("detectCollisions", [](PhysicsBody& b, const bool& v) { b.setDetectCollisions(v); });
    fields.setter<float>("maxAngularVelocity", [](PhysicsBody& b, const float& v) { b.setMaxAngularVelocity(v); });
    // Combined with isKinematic true, a velocity is lost in either order: setVelocity ignores it
    // afterwards, and setKinematic zeroes it if it came first.
    fields.setter<glm::vec3>("velocity", [](PhysicsBody& b, const glm::vec3& v) { b.setVelocity(v); });
    fields.setter<glm::vec3>("angularVelocity", [](PhysicsBody& b, const glm::vec3& v) { b.setAngularVelocity(v); });
}

}  // namespace engine
