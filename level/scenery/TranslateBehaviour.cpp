/*
 * Sets the local position from a sine of accumulated time, measured from the place recorded on
 * awake.
 */
#include "level/scenery/TranslateBehaviour.h"

#include "engine/Engine.h"

#include <cmath>

namespace level {

void TranslateBehaviour::registerFields(engine::FieldList<TranslateBehaviour>& f) {
    f.field("offset", &TranslateBehaviour::offset).field("speed", &TranslateBehaviour::speed);
}

void TranslateBehaviour::awake() {
    if (speed == 0.0f || offset == glm::vec3(0.0f)) {
        still = true;
        setEnabled(false);
        return;
    }
    startPosition = transform().localPosition();
}

void TranslateBehaviour::init() {
    // A still one stays where the designer put it, and off.
    if (still) return;
    // The object returns to its start at the next update, whose phase is near 0.
    phase = 0.0f;
}

void TranslateBehaviour::update() {
    phase += speed * engine().time().deltaTime();
    // Computed from the start each time, so rounding does not build up.
    transform().setLocalPosition(startPosition + offset * std::sin(phase));
}

}  // namespace level
