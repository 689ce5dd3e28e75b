/*
 * Keeps a ball's radius from going negative and combines it with the object's scale into a Bullet
 * sphere.
 */
#include "engine/physics/SphereCollider.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace engine {

void SphereCollider::setRadius(float radius) {
    radius = std::max(radius, 0.0f);
    if (radius_ == radius) return;
    radius_ = radius;
    shapeChanged();
}

btCollisionShape* SphereCollider::createShape(const glm::vec3& scale) const {
    const float s = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    // Radius 0.5 at scale (1, -3, 2) gives 1.5; the floor keeps a zero radius or scale from making
    // an empty sphere.
    return new btSphereShape(std::max(radius_ * s, 1e-4f));
}

void SphereCollider::registerFields(FieldList<SphereCollider>& fields) {
    registerBaseFields(fields);
    fields.setter<float>("radius", [](SphereCollider& c, const float& v) { c.setRadius(v); });
}

}  // namespace engine
