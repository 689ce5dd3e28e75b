/*
 * Puts the disc into its out-of-world state when it enters the volume; other colliders are
 * ignored, as is a missing controller or disc.
 */
#include "level/objects/WorldBound.h"

#include "level/controller/GameSceneController.h"
#include "level/objects/Resettable.h"
#include "level/volisk/VoliskBehaviour.h"

namespace level {

void WorldBound::onTriggerEnter(const engine::TriggerEvent& event) {
    if (!isDisc(event)) return;
    GameSceneController* controller = GameSceneController::findController();
    if (!controller) return;
    if (VoliskBehaviour* disc = controller->getVolisk()) disc->enterOutOfWorldBoundsState();
}

}  // namespace level
