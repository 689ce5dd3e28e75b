/*
 * Turns by a negated angle, so the default speed gives -40 degrees a second.
 */
#include "level/scenery/RotateGoal.h"

#include "engine/Engine.h"

namespace level {

void RotateGoal::registerFields(engine::FieldList<RotateGoal>& f) { f.field("speed", &RotateGoal::speed); }

void RotateGoal::update() {
    transform().rotate(glm::vec3(0.0f, 1.0f, 0.0f), -speed * engine().time().deltaTime(), engine::Space::Self);
}

}  // namespace level
