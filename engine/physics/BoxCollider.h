#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A box of the given full size along the object's axes.
class BoxCollider : public Collider {
public:
    const glm::vec3& size() const { return size_; }
    void setSize(const glm::vec3& size);

    btCollisionShape* createShape(const glm::vec3& scale) const override;
    static void registerFields(FieldList<BoxCollider>& fields);

private:
    glm::vec3 size_{1.0f};
};

}  // namespace engine
