#include "engine/physics/BoxCollider.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace engine {

void BoxCollider::setSize(const glm::vec3& size) {
    const glm::vec3 s{std::max(size.x, 0.0f), std::max(size.y, 0.0f), std::max(size.z, 0.0f)};
    if (size_ == s) return;
    size_ = s;
    shapeChanged();
}

btCollisionShape* BoxCollider::createShape(const glm::vec3& scale) const {
    auto half = [](float size, float s) { return std::max(0.5f * size * std::fabs(s), 1e-4f); };
    auto* box = new btBoxShape(btVector3(half(size_.x, scale.x), half(size_.y, scale.y), half(size_.z, scale.z)));
    // Bullet's default margin rounds the corners by 4 cm; thin boxes (walls, trigger panes) keep
    // their true size with a margin below their thickness.
    const btVector3 h = box->getHalfExtentsWithMargin();
    box->setMargin(std::min<btScalar>(0.04f, 0.2f * std::min({h.x(), h.y(), h.z()})));
    return box;
}

void BoxCollider::registerFields(FieldList<BoxCollider>& fields) {
    registerBaseFields(fields);
    fields.setter<glm::vec3>("size", [](BoxCollider& c, const glm::vec3& v) { c.setSize(v); });
}

}  // namespace engine
