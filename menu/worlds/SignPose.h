#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {
class Transform;
}

namespace menu {

// Where the camera stands to look at a sign: the sign's marker carries the sign's pose, the
// camera keeps a fixed offset from it in the marker's frame and looks back at it.
class SignPose {
public:
    // The turn from the marker's frame to the camera's: Euler (270, 180, 0) degrees.
    static glm::quat markerToCamera();
    static void cameraPoseForSign(const engine::Transform& marker, const glm::vec3& offset, glm::vec3& position,
                                  glm::quat& rotation);
};

}  // namespace menu
