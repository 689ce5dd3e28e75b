#pragma once

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/Random.h"

namespace level {

// A flag swinging in gusts about its own z axis, pulled back towards the yaw it was placed at.
class FlagBehaviour : public engine::Component {
public:
    // Shared by every flag of the game.
    static inline float windStrength = 100.0f;
    static constexpr float GUST_CHANCE = 0.2f;

    float getSpeed() const { return speed; }
    float getTargetSpeed() const { return targetSpeed; }

protected:
    void awake() override;
    void update() override;

private:
    engine::Random random;
    float speed = 0.0f;
    float targetSpeed = 0.0f;
    float startAngle = 0.0f;
};

}  // namespace level
