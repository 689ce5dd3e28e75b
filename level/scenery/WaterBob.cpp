/*
 * Advances one phase by the frame time and applies its sine to the local height and rotation, each
 * behind its own switch. The pose saved on waking is the base for every frame's result, so nothing
 * builds up from frame to frame.
 */
#include "level/scenery/WaterBob.h"

#include "engine/Engine.h"

#include <cmath>

namespace level {

void WaterBob::registerFields(engine::FieldList<WaterBob>& f) {
    f.field("animationSpeed", &WaterBob::animationSpeed)
        .field("animatePositionY", &WaterBob::animatePositionY)
        .field("amountPositionY", &WaterBob::amountPositionY)
        .field("animateRotationX", &WaterBob::animateRotationX)
        .field("amountRotationX", &WaterBob::amountRotationX)
        .field("animateRotationY", &WaterBob::animateRotationY)
        .field("amountRotationY", &WaterBob::amountRotationY);
}

void WaterBob::awake() {
    startPosition = transform().localPosition();
    startRotation = transform().localRotation();
}

void WaterBob::update() {
    // Adding to the phase, rather than multiplying total time by the speed, keeps the motion from
    // jumping if animationSpeed changes while running.
    t += animationSpeed * engine().time().deltaTime();
    const float s = std::sin(t);
    if (animatePositionY) {
        // x and z are read back and kept, so other code may move the object sideways. With a start
        // height of 1 and an amount of 2, y swings between -1 and 3.
        glm::vec3 p = transform().localPosition();
        p.y = startPosition.y + s * amountPositionY;
        transform().setLocalPosition(p);
    }
    if (animateRotationX || animateRotationY) {
        const glm::vec3 rock(animateRotationX ? s * amountRotationX : 0.0f, animateRotationY ? s * amountRotationY : 0.0f, 0.0f);
        // The rock is multiplied on the right, so it turns about the object's own placed axes. The
        // result replaces the local rotation, including any turn made elsewhere.
        transform().setLocalRotation(startRotation * engine::Transform::fromEuler(rock));
    }
}

}  // namespace level
