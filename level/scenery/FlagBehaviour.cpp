/*
 * Swings a flag by easing its turning speed towards a target that random gusts replace.
 */
#include "level/scenery/FlagBehaviour.h"

#include "level/FlightMath.h"
#include "level/scenery/SceneryRandom.h"

#include "engine/Engine.h"

namespace level {

void FlagBehaviour::awake() {
    random = sceneryRandom(sceneObject());
    targetSpeed = random.range(0.0f, windStrength);
    startAngle = transform().localEulerAngles().y;
}

void FlagBehaviour::update() {
    const float dt = engine().time().deltaTime();
    // Drawn once per frame, so a new target comes every five frames on average.
    if (random.value() < GUST_CHANCE) {
        // A gust always blows back towards where the flag was placed.
        if (flight::deltaAngle(transform().localEulerAngles().y, startAngle) < 0.0f) {
            targetSpeed = random.range(-windStrength, 0.0f);
        } else {
            targetSpeed = random.range(0.0f, windStrength);
        }
    }
    // Closes part of the gap each frame, 4 % at a frame time of 0.02, so gusts build up smoothly.
    speed = flight::lerp(speed, targetSpeed, 2.0f * dt);
    transform().rotate(glm::vec3(0.0f, 0.0f, 1.0f), speed * dt, engine::Space::Self);
}

}  // namespace level
