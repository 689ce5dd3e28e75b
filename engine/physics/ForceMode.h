#pragma once

#include "engine/EnumNames.h"

namespace engine {

// How PhysicsBody::addForce and addTorque read their vector.
//   Force:          changes velocity by force × step / mass during the next step (continuous);
//   Acceleration:   by force × step during the next step, whatever the mass;
//   Impulse:        by force / mass at once;
//   VelocityChange: by force at once, whatever the mass.
// For torques, mass stands for the inertia tensor and "at once" means at the start of the next step.
ENGINE_ENUM(ForceMode, int, (Force)(Acceleration)(Impulse)(VelocityChange))

}  // namespace engine
