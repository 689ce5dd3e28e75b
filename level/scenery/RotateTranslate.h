#pragma once

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"

namespace level {

// Turns and moves its object by fixed amounts every frame, along its own axes. The amounts are
// per frame, not per second: scenes tuned them to the frame rate.
class RotateTranslate : public engine::Component {
public:
    float x_rotationSpeed = 1.0f;
    float y_rotationSpeed = 1.0f;
    float z_rotationSpeed = 1.0f;
    float x_translateSpeed = 1.0f;
    float y_translateSpeed = 1.0f;
    float z_translateSpeed = 1.0f;
    float rotationdirection = -1.0f;
    float translatedirection = -1.0f;

    static void registerFields(engine::FieldList<RotateTranslate>& f);

protected:
    void update() override;
};

}  // namespace level
