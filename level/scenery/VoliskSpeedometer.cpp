/*
 * Samples the disc's velocity on each update and writes it to a GUI text with a running average.
 * The disc is looked up through the scene's controller, and finding one restarts both sums. Speed
 * times frame time goes into one sum and frame time into the other, and the formatter divides
 * them.
 */
#include "level/scenery/VoliskSpeedometer.h"

#include "level/FlightMath.h"
#include "level/controller/GameSceneController.h"
#include "level/volisk/VoliskBehaviour.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/gui/GuiText.h"
#include "engine/physics/PhysicsBody.h"

#include <glm/geometric.hpp>

namespace level {

// The average is weighted by time: 10 units for 1 second and then 20 for 3 seconds sum to 70 over
// 4 seconds, which gives 17.5 before rounding.
std::string VoliskSpeedometer::format(float speed, float sumOfSpeeds, float time, float maxSpeed) {
    // No time yet (the first frame, or a paused game) has no average rather than a NaN.
    const float average = time > 0.0f ? sumOfSpeeds / time : 0.0f;
    return std::to_string(flight::roundHalfEven(speed)) + " (avg: " + std::to_string(flight::roundHalfEven(average)) +
           " max: " + std::to_string(flight::roundHalfEven(maxSpeed)) + ")";
}

void VoliskSpeedometer::awake() {
    text = getComponent<engine::GuiText>();
    if (!text) {
        engine::Log::warning("Speedometer needs a GUI text on its object ('" + sceneObject().name() + "')");
        setEnabled(false);
    }
}

void VoliskSpeedometer::update() {
    if (!volisk) {
        GameSceneController* controller = GameSceneController::findController();
        VoliskBehaviour* disc = controller ? controller->getVolisk() : nullptr;
        // With no controller or disc the text keeps its last readout, and the next update searches
        // again.
        if (!disc) return;
        volisk = disc;
        totalSpeed = 0.0f;
        totalTime = 0.0f;
    }
    VoliskBehaviour& disc = *volisk;
    const float dt = engine().time().deltaTime();
    const float v = disc.getBody() ? glm::length(disc.getBody()->velocity()) : 0.0f;
    totalSpeed += v * dt;
    totalTime += dt;
    if (text) text->setText(format(v, totalSpeed, totalTime, glm::length(disc.getMaxVelocity())));
}

}  // namespace level
