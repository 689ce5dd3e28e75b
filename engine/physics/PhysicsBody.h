#pragma once

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/physics/ForceMode.h"

#include <glm/vec3.hpp>

#include <cstdint>

namespace engine {

class PhysicsWorld;

// Makes its object move under physics. The colliders on the same object give it its shape (the
// first solid one that is not a mesh collider carries the mass; the others follow it).
//
// The body holds its own state, so it can be read and set at any time; the world takes it up at
// the start of each physics step and writes the result back at its end. Rules the flight model
// is tuned to:
//   - a continuous force changes velocity by force × step / mass in the next step, an impulse by
//     force / mass at once;
//   - drag d scales velocity by 1 / (1 + d × step) each step (angular drag likewise);
//   - a kinematic body is moved only by code (through its transform); its velocity is the one of
//     that movement between the last two steps, and it still enters trigger volumes and pushes
//     dynamic bodies. Setting its velocity or adding forces does nothing. A kinematic body made
//     dynamic starts at rest;
//   - with detectCollisions off the body touches nothing and enters no trigger volume;
//   - a dynamic body is swept between steps, so a fast one does not pass through thin walls.
// Moving a dynamic body's transform from code teleports it and keeps its velocity.
class PhysicsBody : public Component {
public:
    PhysicsBody();
    ~PhysicsBody() override;

    float mass() const { return mass_; }
    // Masses at or below zero are refused (the old one stays).
    void setMass(float mass);
    bool isKinematic() const { return kinematic_; }
    void setKinematic(bool kinematic);
    float drag() const { return drag_; }
    void setDrag(float drag) { drag_ = drag < 0.0f ? 0.0f : drag; }
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag) { angularDrag_ = drag < 0.0f ? 0.0f : drag; }
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool use) { useGravity_ = use; }
    bool detectCollisions() const { return detectCollisions_; }
    void setDetectCollisions(bool detect);
    // Radians per second; faster spins are clamped at each step.
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void setMaxAngularVelocity(float radiansPerSecond) { maxAngularVelocity_ = radiansPerSecond; }

    glm::vec3 velocity() const { return velocity_; }
    void setVelocity(const glm::vec3& velocity);
    // Radians per second about each world axis.
    glm::vec3 angularVelocity() const { return angularVelocity_; }
    void setAngularVelocity(const glm::vec3& angularVelocity);

    // World-space force; addRelativeForce takes it in the body's own axes.
    void addForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void addRelativeForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void addTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    void addRelativeTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);

    static void registerFields(FieldList<PhysicsBody>& fields);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsWorld;

    void structureChanged();

    float mass_ = 1.0f;
    bool kinematic_ = false;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool detectCollisions_ = true;
    float maxAngularVelocity_ = 7.0f;
    glm::vec3 velocity_{0.0f};
    glm::vec3 angularVelocity_{0.0f};

    // Gathered until the next step: forces act over the step (per unit mass or not), torques
    // likewise; torque impulses wait for the step because they need the inertia.
    glm::vec3 force_{0.0f};
    glm::vec3 acceleration_{0.0f};
    glm::vec3 torque_{0.0f};
    glm::vec3 angularAcceleration_{0.0f};
    glm::vec3 angularImpulse_{0.0f};
    glm::vec3 angularVelocityChange_{0.0f};

    PhysicsWorld* world_ = nullptr;
};

}  // namespace engine
