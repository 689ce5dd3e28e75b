#pragma once

#include "engine/Component.h"

#include <glm/gtc/quaternion.hpp>

namespace level {

// Keeps its world rotation whatever its parent does (a gondola under a turning wheel, a
// label on a spinning prop), restored after the frame's updates.
class LockRotation : public engine::Component {
protected:
    void awake() override;
    void lateUpdate() override;

private:
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace level
