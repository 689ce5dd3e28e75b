#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A ball; with a non-uniform scale the largest axis decides the radius.
class SphereCollider : public Collider {
public:
    float radius() const { return radius_; }
    void setRadius(float radius);

    btCollisionShape* createShape(const glm::vec3& scale) const override;
    static void registerFields(FieldList<SphereCollider>& fields);

private:
    float radius_ = 0.5f;
};

}  // namespace engine
