/*
 * The trigger events only switch a flag, and the force itself is applied in fixedUpdate while that
 * flag is set. init clears the flag and fetches the disc's body anew, so the fan blows only after
 * an init that found a disc and an entry that follows it. The propeller turns in update, whether
 * the fan is active or not.
 */
#include "level/objects/FanBehaviour.h"

#include "level/controller/GameSceneController.h"
#include "level/volisk/VoliskBehaviour.h"

#include "game/GameController.h"

#include "engine/Engine.h"
#include "engine/effects/ParticleEmitter.h"
#include "engine/physics/PhysicsBody.h"

namespace level {

void FanBehaviour::registerFields(engine::FieldList<FanBehaviour>& f) {
    f.field("force", &FanBehaviour::force)
        .field("propellerTransform", &FanBehaviour::propellerTransform)
        .field("propellerRotationSpeed", &FanBehaviour::propellerRotationSpeed);
}

// Done in awake because the rate is halved in place: in init, each further call would halve it
// again.
void FanBehaviour::awake() {
    if (!game::GameController::getInstance().isSlowDevice()) return;
    if (auto* stream = getComponentInChildren<engine::ParticleEmitter>(true)) stream->emissionRate *= 0.5f;
}

// The body is cleared before the lookup, so when no controller or disc is found fixedUpdate does
// nothing instead of pushing a body from an earlier init.
void FanBehaviour::init() {
    fanIsActive = false;
    voliskBody = nullptr;
    if (GameSceneController* controller = GameSceneController::findController()) {
        if (VoliskBehaviour* disc = controller->getVolisk()) voliskBody = disc->getBody();
    }
}

void FanBehaviour::update() {
    if (propellerTransform) {
        propellerTransform->rotate(glm::vec3(0.0f, 0.0f, 1.0f), propellerRotationSpeed * engine().time().deltaTime(),
                                   engine::Space::Self);
    }
}

void FanBehaviour::fixedUpdate() {
    if (fanIsActive && voliskBody) voliskBody->addForce(transform().forward() * force);
}

void FanBehaviour::onTriggerEnter(const engine::TriggerEvent& event) {
    if (isDisc(event)) fanIsActive = true;
}

void FanBehaviour::onTriggerExit(const engine::TriggerEvent& event) {
    if (isDisc(event)) fanIsActive = false;
}

}  // namespace level
