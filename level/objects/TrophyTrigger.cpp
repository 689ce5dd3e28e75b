/*
 * Unlocks a trophy and plays the object's sound, if it has one, at most once per attempt. The
 * volume and outside callers share one trigger method, whose flag is both the guard against
 * repeats and what a dependent trigger reads as its pre-trigger.
 */
#include "level/objects/TrophyTrigger.h"

#include "level/controller/GameSceneController.h"

#include "game/catalogue/CatalogueFieldCodecs.h"

#include "engine/audio/AudioSource.h"

namespace level {

void TrophyTrigger::registerFields(engine::FieldList<TrophyTrigger>& f) {
    f.field("trophy", &TrophyTrigger::trophy).field("requiresPreTrigger", &TrophyTrigger::requiresPreTrigger);
}

void TrophyTrigger::onTriggerEnter(const engine::TriggerEvent&) { trigger(); }

void TrophyTrigger::trigger() {
    if (triggered) return;
    triggered = true;
    // Reached before its pre-trigger: spent for this attempt without a trophy.
    if (requiresPreTrigger && !requiresPreTrigger->triggered) return;
    if (GameSceneController* controller = GameSceneController::findController()) {
        controller->unlockTrophy(trophy, true);
    }
    if (auto* sound = getComponent<engine::AudioSource>()) sound->play();
}

}  // namespace level
