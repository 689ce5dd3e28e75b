/*
 * Adds a constant force to the disc's body on each physics step between its entering and leaving
 * the zone. Init looks up the disc and works out the force, so the trigger events only switch the
 * push and notify the disc.
 */
#include "level/objects/SpeedzoneBehaviour.h"

#include "level/FlightMath.h"
#include "level/controller/GameSceneController.h"
#include "level/volisk/VoliskBehaviour.h"

#include "engine/physics/PhysicsBody.h"

namespace level {

void SpeedzoneBehaviour::registerFields(engine::FieldList<SpeedzoneBehaviour>& f) {
    f.field("force", &SpeedzoneBehaviour::force).field("forceRotationY", &SpeedzoneBehaviour::forceRotationY);
}

void SpeedzoneBehaviour::init() {
    // An attempt that ended inside the zone may have left this set.
    speedzoneIsActive = false;
    volisk = nullptr;
    voliskBody = nullptr;
    if (GameSceneController* controller = GameSceneController::findController()) {
        volisk = controller->getVolisk();
        if (volisk) voliskBody = volisk->getBody();
    }
    // Fixed until the next init: turning the zone or changing force during an attempt does not
    // alter the push.
    forceVector = flight::yaw(forceRotationY) * transform().up() * force;
}

void SpeedzoneBehaviour::fixedUpdate() {
    if (speedzoneIsActive && voliskBody) voliskBody->addForce(forceVector);
}

void SpeedzoneBehaviour::onTriggerEnter(const engine::TriggerEvent& event) {
    if (!isDisc(event)) return;
    speedzoneIsActive = true;
    if (volisk) volisk->didEnterSpeedZone();
}

void SpeedzoneBehaviour::onTriggerExit(const engine::TriggerEvent& event) {
    if (!isDisc(event)) return;
    speedzoneIsActive = false;
    if (volisk) volisk->didExitSpeedZone();
}

}  // namespace level
