/*
 * Keeps a capsule's radius, height and axis and turns them into a Bullet capsule for a given world
 * scale. The setters report only a real change through shapeChanged, and scene fields go through
 * the same setters.
 */
#include "engine/physics/CapsuleCollider.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace engine {

void CapsuleCollider::setRadius(float radius) {
    radius = std::max(radius, 0.0f);
    if (radius_ == radius) return;
    radius_ = radius;
    shapeChanged();
}

void CapsuleCollider::setHeight(float height) {
    height = std::max(height, 0.0f);
    if (height_ == height) return;
    height_ = height;
    shapeChanged();
}

void CapsuleCollider::setAxis(CapsuleAxis axis) {
    if (axis_ == axis) return;
    axis_ = axis;
    shapeChanged();
}

btCollisionShape* CapsuleCollider::createShape(const glm::vec3& scale) const {
    const glm::vec3 s{std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
    // A Bullet capsule has a circular cross-section, so the radius can follow only one scale: the
    // larger of the two across the axis.
    float along = s.y, across = std::max(s.x, s.z);
    if (axis_ == CapsuleAxis::X) {
        along = s.x;
        across = std::max(s.y, s.z);
    } else if (axis_ == CapsuleAxis::Z) {
        along = s.z;
        across = std::max(s.x, s.y);
    }
    const float radius = std::max(radius_ * across, 1e-4f);
    // Bullet takes the length between the cap centres, so both caps come off: at scale 1, radius
    // 0.5 and height 2 give 1, while height 0.8 gives 0, a ball.
    const float straight = std::max(height_ * along - 2.0f * radius, 0.0f);
    switch (axis_) {
    case CapsuleAxis::X: return new btCapsuleShapeX(radius, straight);
    case CapsuleAxis::Z: return new btCapsuleShapeZ(radius, straight);
    case CapsuleAxis::Y: break;
    }
    return new btCapsuleShape(radius, straight);
}

void CapsuleCollider::registerFields(FieldList<CapsuleCollider>& fields) {
    registerBaseFields(fields);
    fields.setter<float>("radius", [](CapsuleCollider& c, const float& v) { c.setRadius(v); });
    fields.setter<float>("height", [](CapsuleCollider& c, const float& v) { c.setHeight(v); });
    fields.setter<CapsuleAxis>("direction", [](CapsuleCollider& c, const CapsuleAxis& v) { c.setAxis(v); });
}

}  // namespace engine
