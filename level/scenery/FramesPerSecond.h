#pragma once

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/Ref.h"

#include <string>

namespace engine {
class GuiText;
}

namespace level {

// Debug readout on a GUI text: frames per second averaged over each updateInterval seconds.
class FramesPerSecond : public engine::Component {
public:
    float updateInterval = 0.5f;

    static void registerFields(engine::FieldList<FramesPerSecond>& f);

protected:
    void awake() override;
    void update() override;

private:
    engine::Ref<engine::GuiText> text;
    float timeLeft = 0.0f;
    float sum = 0.0f;
    int frames = 0;
};

}  // namespace level
