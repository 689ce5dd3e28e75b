#pragma once

#include "engine/render/Bounds.h"
#include "engine/render/Ray.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

// A camera's pose and lens, reduced to what projecting between the world and the screen needs.
// Camera space has x along right, y along up and z along forward, so a point in front of the
// camera has positive depth whatever the handedness of the world. Screen points are pixels
// from the bottom-left corner of the screen; their z is the depth in world units.
struct CameraProjection {
    glm::vec3 position{0.0f};
    glm::vec3 right{1.0f, 0.0f, 0.0f};
    glm::vec3 up{0.0f, 1.0f, 0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view's height in world units

    // The camera's part of the screen in pixels: x, y of its bottom-left corner, width, height.
    glm::vec4 pixelRect{0.0f, 0.0f, 480.0f, 320.0f};

    float aspect() const;

    glm::mat4 viewMatrix() const;
    // Depth maps to -1 at the near and +1 at the far plane (OpenGL's clip space).
    glm::mat4 projectionMatrix() const;

    glm::vec3 worldToCamera(const glm::vec3& world) const;
    glm::vec3 cameraToWorld(const glm::vec3& local) const;

    // Points behind the camera come out mirrored with a negative z, so callers check z.
    glm::vec3 worldToScreenPoint(const glm::vec3& world) const;
    // z is the depth in front of the camera at which to place the point.
    glm::vec3 screenToWorldPoint(const glm::vec3& screen) const;
    // From the near plane through the screen point.
    Ray screenPointToRay(const glm::vec2& screen) const;

    glm::vec3 worldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 viewportToWorldPoint(const glm::vec3& viewport) const;

    // False only when the box lies wholly outside the view volume (between the clip planes,
    // inside the view's edges); a box near a corner may still count as seen.
    bool canSee(const Bounds& worldBox) const { return canSee(worldBox, viewHalfExtents()); }
    // The same with viewHalfExtents() worked out once for many boxes.
    bool canSee(const Bounds& worldBox, const glm::vec2& halfExtents) const;
    // Half the view's width and height at depth 1 (perspective) or in world units (orthographic).
    glm::vec2 viewHalfExtents() const;

    bool operator==(const CameraProjection&) const = default;
};

}  // namespace engine
