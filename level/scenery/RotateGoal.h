#pragma once

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"

namespace level {

// Turns the goal's decoration about its own up axis (registered as "rotateGoal").
class RotateGoal : public engine::Component {
public:
    float speed = 40.0f;

    static void registerFields(engine::FieldList<RotateGoal>& f);

protected:
    void update() override;
};

}  // namespace level
