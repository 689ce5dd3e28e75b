/*
 * Turns a sign's marker into a camera pose; the marker's rotation is applied to the offset first,
 * so the camera follows a turned sign.
 */
#include "menu/worlds/SignPose.h"

#include "engine/Transform.h"

namespace menu {

glm::quat SignPose::markerToCamera() { return engine::Transform::fromEuler({270.0f, 180.0f, 0.0f}); }

void SignPose::cameraPoseForSign(const engine::Transform& marker, const glm::vec3& offset, glm::vec3& position,
                                 glm::quat& rotation) {
    const glm::quat r = marker.rotation();
    position = marker.position() + r * offset;
    rotation = r * markerToCamera();
}

}  // namespace menu
