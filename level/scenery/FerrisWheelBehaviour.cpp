/*
 * Turns the wheel in proportion to frame time: at the default speed a full turn takes 36 seconds
 * at any frame rate.
 */
#include "level/scenery/FerrisWheelBehaviour.h"

#include "engine/Engine.h"

namespace level {

void FerrisWheelBehaviour::registerFields(engine::FieldList<FerrisWheelBehaviour>& f) {
    f.field("wheel", &FerrisWheelBehaviour::wheel).field("rotationSpeed", &FerrisWheelBehaviour::rotationSpeed);
}

void FerrisWheelBehaviour::update() {
    if (wheel) wheel->rotate(glm::vec3(1.0f, 0.0f, 0.0f), rotationSpeed * engine().time().deltaTime(), engine::Space::Self);
}

}  // namespace level
