#pragma once

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"

#include <glm/vec3.hpp>

#include <cstdint>

class btCollisionShape;

namespace engine {

class PhysicsBody;
class PhysicsWorld;

// The base of the collider shapes. A collider on an object with a PhysicsBody moves with the
// body; any other collider is static (it follows its transform when code moves it). A trigger
// volume reports what enters and leaves it (to components on both objects) and stops nothing;
// ray casts see trigger volumes too. Trigger and contact callbacks need a body on at least one
// side. Sizes are in the object's local units and scale with its transform.
class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger() const { return trigger_; }
    void setTrigger(bool trigger);
    // The shape's middle in the object's local space.
    const glm::vec3& center() const { return center_; }
    void setCenter(const glm::vec3& center);
    float friction() const { return friction_; }
    void setFriction(float friction);
    float bounciness() const { return bounciness_; }
    void setBounciness(float bounciness);

    // The body this collider moves with, or null.
    PhysicsBody* attachedBody() const;

    // A new Bullet shape for the given world scale, centred on the collider's origin (the world
    // adds center()). Owned by the caller. Null when the collider has nothing to collide with.
    virtual btCollisionShape* createShape(const glm::vec3& scale) const = 0;
    // Only compact shapes can carry a dynamic body's mass.
    virtual bool canCarryMass() const { return true; }

    template <class T> static void registerBaseFields(FieldList<T>& fields) {
        fields.template setter<bool>("isTrigger", [](T& c, const bool& v) { c.setTrigger(v); });
        fields.template setter<glm::vec3>("center", [](T& c, const glm::vec3& v) { c.setCenter(v); });
        fields.template setter<float>("friction", [](T& c, const float& v) { c.setFriction(v); });
        fields.template setter<float>("bounciness", [](T& c, const float& v) { c.setBounciness(v); });
    }

protected:
    Collider() = default;
    void onEnable() override;
    void onDisable() override;
    // Call when a size changes: the world builds the shape again before its next use.
    void shapeChanged();

private:
    friend class PhysicsWorld;

    bool trigger_ = false;
    glm::vec3 center_{0.0f};
    float friction_ = 0.6f;
    float bounciness_ = 0.0f;
    PhysicsWorld* world_ = nullptr;
};

}  // namespace engine
