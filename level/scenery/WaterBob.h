#pragma once

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace level {

// Something floating: bobs up and down and rocks about x and y around the pose it was placed
// in, on one sine.
class WaterBob : public engine::Component {
public:
    float animationSpeed = 2.0f;
    bool animatePositionY = false;
    float amountPositionY = 2.0f;
    bool animateRotationX = false;
    float amountRotationX = 5.0f;
    bool animateRotationY = false;
    float amountRotationY = 5.0f;

    static void registerFields(engine::FieldList<WaterBob>& f);

protected:
    void awake() override;
    void update() override;

private:
    glm::vec3 startPosition{0.0f};
    glm::quat startRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float t = 0.0f;
};

}  // namespace level
