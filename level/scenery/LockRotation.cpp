/*
 * Records the world rotation on awake and writes it back in lateUpdate.
 */
#include "level/scenery/LockRotation.h"

#include "engine/Transform.h"

namespace level {

void LockRotation::awake() { rotation = transform().rotation(); }

void LockRotation::lateUpdate() { transform().setRotation(rotation); }

}  // namespace level
