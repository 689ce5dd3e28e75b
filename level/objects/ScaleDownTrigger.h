#pragma once

#include "level/objects/Resettable.h"

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"

#include <glm/vec3.hpp>

namespace level {

// Shrinks its target away once the disc has passed through the volume (optionally switching
// the target off at the end); every attempt puts the target back.
class ScaleDownTrigger : public engine::Component, public Resettable {
public:
    engine::Transform* targetObject = nullptr;
    float speed = 0.0f;
    bool deactivateTargetWhenDone = false;

    static void registerFields(engine::FieldList<ScaleDownTrigger>& f);
    void init() override;
    bool isTriggered() const { return triggered; }
    bool isSwitchedOff() const { return switchedOff; }

protected:
    void awake() override;
    void update() override;
    void onTriggerEnter(const engine::TriggerEvent& event) override;

private:
    glm::vec3 initialScale{1.0f};
    bool triggered = false;
    float scaleFactor = 1.0f;
    bool switchedOff = false;
};

}  // namespace level
