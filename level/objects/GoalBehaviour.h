#pragma once

#include "level/objects/Resettable.h"

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"

namespace level {

// One of the goal's two trigger volumes. The disc finishes on the main volume only after it
// has passed the front one, so a goal entered from behind does nothing.
class GoalBehaviour : public engine::Component, public Resettable {
public:
    bool isFrontCollider = false;
    // Set on the main volume.
    GoalBehaviour* frontCollider = nullptr;
    bool frontColliderIsHit = false;

    static void registerFields(engine::FieldList<GoalBehaviour>& f);
    void init() override;

protected:
    void onTriggerEnter(const engine::TriggerEvent& event) override;
};

}  // namespace level
