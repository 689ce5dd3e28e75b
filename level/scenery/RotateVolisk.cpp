/*
 * Turns the model by an angle that follows the disc's speed.
 */
#include "level/scenery/RotateVolisk.h"

#include "level/volisk/VoliskBehaviour.h"

#include "engine/Engine.h"

namespace level {

void RotateVolisk::registerFields(engine::FieldList<RotateVolisk>& f) { f.field("volisk", &RotateVolisk::volisk); }

void RotateVolisk::awake() {
    // A disc set in the scene wins over the parent.
    if (!volisk) volisk = getComponentInParent<VoliskBehaviour>();
}

void RotateVolisk::update() {
    VoliskBehaviour* disc = volisk.get();
    if (!disc || !(disc->isFlying() || disc->isFlyingInTunnel() || disc->isGoalReached())) return;
    // A disc speed of 20 gives 20 * 4.5 + 120 = 210 degrees a second.
    const float degrees = (disc->getDiscSpeed() * SPEED_FACTOR + BASE_SPEED) * engine().time().deltaTime();
    transform().rotate(glm::vec3(0.0f, 0.0f, 1.0f), degrees, engine::Space::Self);
}

}  // namespace level
