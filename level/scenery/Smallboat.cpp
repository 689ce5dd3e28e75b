/*
 * Orbits a fixed world point; at the default 2.5 degrees a second a round takes 144 seconds.
 */
#include "level/scenery/Smallboat.h"

#include "engine/Engine.h"

namespace level {

void Smallboat::registerFields(engine::FieldList<Smallboat>& f) {
    f.field("speed", &Smallboat::speed).field("origin", &Smallboat::origin);
}

void Smallboat::update() {
    transform().rotateAround(origin, glm::vec3(0.0f, 1.0f, 0.0f), speed * engine().time().deltaTime());
}

}  // namespace level
