#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

#include <string>

namespace engine {
class GuiText;
}

namespace level {

class VoliskBehaviour;

// Debug readout on a GUI text: the disc's speed now, its average over the attempt and the
// largest velocity it reached, in whole units.
class VoliskSpeedometer : public engine::Component {
public:
    // The readout for a speed, the totals so far and the largest velocity's length.
    static std::string format(float speed, float totalSpeed, float totalTime, float maxSpeed);

protected:
    void awake() override;
    void update() override;

private:
    engine::Ref<engine::GuiText> text;
    // A retry destroys the disc; the readout then follows the new one.
    engine::Ref<VoliskBehaviour> volisk;
    float totalSpeed = 0.0f;
    float totalTime = 0.0f;
};

}  // namespace level
