/*
 * Turns the disc's entry into a trigger volume into a timed force on it. onTriggerEnter fixes the
 * sequence of axis, beforePush, push and pushed, and the ring classes override those hooks rather
 * than the handler. The obstacle ring also moves its saw blade each frame, from a phase that init
 * puts back to the start position.
 */
#include "level/objects/Booster.h"

#include "level/FlightMath.h"
#include "level/controller/GameSceneController.h"
#include "level/volisk/VoliskBehaviour.h"

#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"

#include <glm/ext/scalar_constants.hpp>

#include <cmath>

namespace level {

void Booster::registerFields(engine::FieldList<Booster>& f) {
    f.field("forceTime", &Booster::forceTime)
        .field("forcePerSecond", &Booster::forcePerSecond)
        .field("allowedDeviationDegrees", &Booster::allowedDeviationDegrees);
}

// Converted once here, so changing allowedDeviationDegrees later does not alter the push.
void Booster::start() { allowDeviationRadians = allowedDeviationDegrees * DEG_TO_RAD; }

glm::vec3 Booster::pushAxis() const { return transform().forward(); }

void Booster::onTriggerEnter(const engine::TriggerEvent& event) {
    if (!isDisc(event)) return;
    GameSceneController* controller = GameSceneController::findController();
    VoliskBehaviour* disc = controller ? controller->getVolisk() : nullptr;
    // Leaves before the hooks run, so without a disc to push no sound plays and no ring is
    // counted.
    if (!disc) return;
    glm::vec3 axis = pushAxis();
    // With 10 degrees allowed and a heading 25 degrees off the axis, the push turns by 10 degrees.
    // At 0 the axis is used as it is.
    if (allowDeviationRadians > 0.0f) axis = flight::rotateTowards(axis, disc->transform().forward(), allowDeviationRadians);
    beforePush();
    disc->AddForceOverTime(forceTime, axis * forcePerSecond);
    pushed();
}

void Booster::playSound() {
    if (auto* sound = getComponent<engine::AudioSource>()) sound->play();
}

glm::vec3 BoostRing::pushAxis() const { return transform().up(); }

// The ring is counted here and not in Booster, so a plain booster or a BoostObstacleRing, whose
// pushed only plays the sound, does not count.
void BoostRing::pushed() {
    if (GameSceneController* controller = GameSceneController::findController()) controller->flewThroughRing();
    playSound();
}

void BoostObstacleRing::registerFields(engine::FieldList<BoostObstacleRing>& f) {
    f.inherit<Booster>()
        .field("sawBladeArm", &BoostObstacleRing::sawBladeArm)
        .field("sawBlade", &BoostObstacleRing::sawBlade)
        .field("rotationSpeed", &BoostObstacleRing::rotationSpeed)
        .field("moveSpeed", &BoostObstacleRing::moveSpeed)
        .field("moveDistance", &BoostObstacleRing::moveDistance)
        .field("moveStartPos", &BoostObstacleRing::moveStartPos);
}

// moveAni is the phase of the sine in update: 1.5 pi gives -1, so the arm starts at x =
// -moveDistance, 0.5 pi gives +moveDistance and 0 the middle.
void BoostObstacleRing::init() {
    constexpr float PI = glm::pi<float>();
    switch (moveStartPos) {
        case SawBladeStartPos::Left: moveAni = 1.5f * PI; break;
        case SawBladeStartPos::Right: moveAni = 0.5f * PI; break;
        case SawBladeStartPos::Center: moveAni = 0.0f; break;
    }
}

void BoostObstacleRing::update() {
    const float dt = engine().time().deltaTime();
    if (rotationSpeed != 0.0f && sawBlade) sawBlade->rotate(glm::vec3(0.0f, 1.0f, 0.0f), rotationSpeed * dt, engine::Space::Self);
    moveAni += moveSpeed * dt;
    if (sawBladeArm) {
        // Only x is replaced, so the arm keeps its height and depth.
        glm::vec3 p = sawBladeArm->localPosition();
        p.x = std::sin(moveAni) * moveDistance;
        sawBladeArm->setLocalPosition(p);
    }
}

}  // namespace level
