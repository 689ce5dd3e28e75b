/*
 * Moves 28 units and turns 80 degrees each second, tracing a circle of radius about 20.
 */
#include "level/scenery/RingRotator.h"

#include "engine/Engine.h"

namespace level {

void RingRotator::update() {
    const float s = SPEED * engine().time().deltaTime();
    transform().translate(glm::vec3(0.0f, 0.0f, 0.7f * s), engine::Space::Self);
    transform().rotate(glm::vec3(0.0f, 1.0f, 0.0f), 2.0f * s, engine::Space::Self);
}

}  // namespace level
