#pragma once

#include "level/objects/Resettable.h"

#include "game/trophy/TrophyReferenceId.h"

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"

namespace level {

// Unlocks a trophy when something reaches it (its volume, or the disc crashing into its
// object), optionally only after another trigger was reached first in the same attempt.
class TrophyTrigger : public engine::Component, public Resettable {
public:
    game::TrophyReferenceId trophy = game::TrophyReferenceId::SpeedFast;
    TrophyTrigger* requiresPreTrigger = nullptr;
    bool triggered = false;

    static void registerFields(engine::FieldList<TrophyTrigger>& f);
    void init() override { triggered = false; }
    void trigger();

protected:
    void onTriggerEnter(const engine::TriggerEvent& event) override;
};

}  // namespace level
