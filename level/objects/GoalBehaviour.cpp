/*
 * Two instances work as a pair: the front volume records that the disc passed, and the main volume
 * reads that flag before it sends the disc into its goal state.
 */
#include "level/objects/GoalBehaviour.h"

#include "level/controller/GameSceneController.h"
#include "level/volisk/VoliskBehaviour.h"

namespace level {

void GoalBehaviour::registerFields(engine::FieldList<GoalBehaviour>& f) {
    f.field("isFrontCollider", &GoalBehaviour::isFrontCollider).field("frontCollider", &GoalBehaviour::frontCollider);
}

// The main volume clears its partner's flag too, so a front hit from before the reset cannot count
// after it, whichever of them is reset first.
void GoalBehaviour::init() {
    frontColliderIsHit = false;
    if (frontCollider) frontCollider->frontColliderIsHit = false;
}

void GoalBehaviour::onTriggerEnter(const engine::TriggerEvent& event) {
    if (!isDisc(event)) return;
    if (isFrontCollider) {
        frontColliderIsHit = true;
        return;
    }
    // The flag stays set when the disc leaves the front volume, so the two need not overlap. A
    // main volume without a partner ignores the disc.
    if (!frontCollider || !frontCollider->frontColliderIsHit) return;
    GameSceneController* controller = GameSceneController::findController();
    if (!controller) return;
    if (VoliskBehaviour* disc = controller->getVolisk()) disc->enterGoalState(*this);
}

}  // namespace level
