#include "level/scenery/FramesPerSecond.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/gui/GuiText.h"

#include <cstdio>

namespace level {

void FramesPerSecond::registerFields(engine::FieldList<FramesPerSecond>& f) {
    f.field("updateInterval", &FramesPerSecond::updateInterval);
}

void FramesPerSecond::awake() {
    text = getComponent<engine::GuiText>();
    if (!text) {
        engine::Log::warning("FramesPerSecond needs a GUI text on its object ('" + sceneObject().name() + "')");
        setEnabled(false);
        return;
    }
    timeLeft = updateInterval;
}

void FramesPerSecond::update() {
    const float dt = engine().time().deltaTime();
    // A paused game has frames of no time: they say nothing about the frame rate (and would
    // put a NaN into the sum).
    if (dt <= 0.0f) return;
    timeLeft -= dt;
    sum += engine().time().timeScale() / dt;
    ++frames;
    if (timeLeft > 0.0f) return;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(sum / static_cast<float>(frames)));
    if (text) text->setText(buffer);
    sum = 0.0f;
    frames = 0;
    timeLeft = updateInterval;
}

}  // namespace level
