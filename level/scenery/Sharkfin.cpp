/*
 * Moves 50 units and turns 50 degrees each second, a circle of radius about 57.
 */
#include "level/scenery/Sharkfin.h"

#include "engine/Engine.h"

namespace level {

void Sharkfin::update() {
    const float s = SPEED * engine().time().deltaTime();
    transform().translate(glm::vec3(0.0f, s, 0.0f), engine::Space::Self);
    transform().rotate(glm::vec3(0.0f, 0.0f, 1.0f), s, engine::Space::Self);
}

}  // namespace level
