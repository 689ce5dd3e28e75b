#pragma once

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"

namespace level {

// Turns the wheel of a ferris wheel about its own x axis, degrees per second.
class FerrisWheelBehaviour : public engine::Component {
public:
    engine::Transform* wheel = nullptr;
    float rotationSpeed = 10.0f;

    static void registerFields(engine::FieldList<FerrisWheelBehaviour>& f);

protected:
    void update() override;
};

}  // namespace level
