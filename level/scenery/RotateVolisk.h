#pragma once

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/Ref.h"

namespace level {

class VoliskBehaviour;

// Spins the disc's model about its own z axis while the disc flies, rides a tunnel or is past
// the goal, faster the faster the disc goes (registered as "rotateVolisk"). Without a disc set
// it takes the one it sits under.
class RotateVolisk : public engine::Component {
public:
    static constexpr float SPEED_FACTOR = 4.5f;
    static constexpr float BASE_SPEED = 120.0f;

    engine::Ref<VoliskBehaviour> volisk;

    static void registerFields(engine::FieldList<RotateVolisk>& f);

protected:
    void awake() override;
    void update() override;
};

}  // namespace level
