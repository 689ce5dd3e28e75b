#pragma once

namespace level {

// A push spread over time: force per second along each axis until timeLeft runs out. The disc
// consumes its pushes in the physics steps of its flight.
struct BoostOverTime {
    float timeLeft = 0.0f;
    float forceX = 0.0f;
    float forceY = 0.0f;
    float forceZ = 0.0f;
};

}  // namespace level
