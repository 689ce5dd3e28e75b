#pragma once

#include "engine/physics/Collider.h"

#include <boost/describe/enum.hpp>

namespace engine {

enum class CapsuleAxis { X, Y, Z };
BOOST_DESCRIBE_ENUM(CapsuleAxis, X, Y, Z)

// A cylinder with round ends along one local axis; height is end to end, caps included (a
// height below twice the radius makes it a ball).
class CapsuleCollider : public Collider {
public:
    float radius() const { return radius_; }
    void setRadius(float radius);
    float height() const { return height_; }
    void setHeight(float height);
    CapsuleAxis axis() const { return axis_; }
    void setAxis(CapsuleAxis axis);

    btCollisionShape* createShape(const glm::vec3& scale) const override;
    static void registerFields(FieldList<CapsuleCollider>& fields);

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    CapsuleAxis axis_ = CapsuleAxis::Y;
};

}  // namespace engine
