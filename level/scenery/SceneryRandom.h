#pragma once

#include "engine/Random.h"

namespace engine {
class SceneObject;
}

namespace level {

// Random numbers of a scenery component. Flags and grain draw from their own sequence, seeded
// from the object's name and place, so that decoration never shifts the game's own sequence
// (coin placement, splashes) and a run stays the same run.
engine::Random sceneryRandom(const engine::SceneObject& object);

}  // namespace level
