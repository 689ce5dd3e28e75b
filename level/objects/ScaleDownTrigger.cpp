/*
 * Shrinks a target evenly to nothing after the disc enters the volume. Awake records the full
 * scale, the trigger event only sets a flag, and update does the shrinking from that flag. Init
 * restores scale, flag and factor for the next attempt.
 */
#include "level/objects/ScaleDownTrigger.h"

#include "level/FlightMath.h"

#include "engine/Engine.h"

namespace level {

void ScaleDownTrigger::registerFields(engine::FieldList<ScaleDownTrigger>& f) {
    f.field("targetObject", &ScaleDownTrigger::targetObject)
        .field("speed", &ScaleDownTrigger::speed)
        .field("deactivateTargetWhenDone", &ScaleDownTrigger::deactivateTargetWhenDone);
}

void ScaleDownTrigger::awake() {
    if (speed == 0.0f || !targetObject) {
        // Init and the trigger event test this flag themselves, because init is called on disabled
        // components too.
        switchedOff = true;
        setEnabled(false);
        return;
    }
    initialScale = targetObject->localScale();
}

void ScaleDownTrigger::init() {
    // A trigger that switched itself off has no target scale to restore.
    if (switchedOff) return;
    triggered = false;
    targetObject->setLocalScale(initialScale);
    scaleFactor = 1.0f;
    if (deactivateTargetWhenDone) targetObject->sceneObject().setActive(true);
}

void ScaleDownTrigger::onTriggerEnter(const engine::TriggerEvent& event) {
    if (!switchedOff && isDisc(event)) triggered = true;
}

void ScaleDownTrigger::update() {
    if (!triggered) return;
    // At speed 0.5 the factor falls from 1 to 0 in two seconds, whatever the frame rate.
    scaleFactor = flight::clamp01(scaleFactor - speed * engine().time().deltaTime());
    if (scaleFactor <= 0.0f && deactivateTargetWhenDone) {
        targetObject->sceneObject().setActive(false);
    } else {
        targetObject->setLocalScale(initialScale * scaleFactor);
    }
}

}  // namespace level
