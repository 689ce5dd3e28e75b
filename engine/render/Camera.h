#pragma once

#include "engine/Colour.h"
#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/render/CameraProjection.h"
#include "engine/render/ClearFlags.h"
#include "engine/render/Ray.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>

namespace engine {

// Looks along its object's forward axis and draws the layers in its culling mask into its part
// of the screen. Cameras draw in order of depth, lowest first. Screen points are pixels from
// the bottom-left corner; their z is the depth in front of the camera in world units.
class Camera : public Component {
public:
    static constexpr const char* MAIN_CAMERA_TAG = "MainCamera";

    // The first active, enabled camera tagged MainCamera in the current engine, else null.
    static Camera* main();

    float fieldOfView() const { return fieldOfView_; }
    void setFieldOfView(float degrees) { fieldOfView_ = degrees; }
    float nearClipPlane() const { return nearClip_; }
    void setNearClipPlane(float distance) { nearClip_ = distance; }
    float farClipPlane() const { return farClip_; }
    void setFarClipPlane(float distance) { farClip_ = distance; }
    bool orthographic() const { return orthographic_; }
    void setOrthographic(bool orthographic) { orthographic_ = orthographic; }
    float orthographicSize() const { return orthographicSize_; }
    void setOrthographicSize(float size) { orthographicSize_ = size; }

    ClearFlags clearFlags() const { return clearFlags_; }
    void setClearFlags(ClearFlags flags) { clearFlags_ = flags; }
    Colour backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(const Colour& colour) { backgroundColor_ = colour; }

    float depth() const { return depth_; }
    void setDepth(float depth) { depth_ = depth; }
    std::uint32_t cullingMask() const { return static_cast<std::uint32_t>(cullingMask_); }
    void setCullingMask(std::uint32_t mask) { cullingMask_ = static_cast<std::int64_t>(mask); }
    bool seesLayer(int layer) const { return layer >= 0 && layer < 32 && ((cullingMask() >> layer) & 1u) != 0; }

    // The camera's part of the screen in viewport units (x, y, width, height).
    glm::vec4 rect() const { return rect_; }
    void setRect(const glm::vec4& rect) { rect_ = rect; }
    // The same in pixels of a screen of that size (the current screen when not given).
    glm::vec4 pixelRect(const glm::vec2& screenSize) const;
    glm::vec4 pixelRect() const;
    float aspect() const;

    // Pose from the transform, lens from the fields, viewport on the current screen.
    CameraProjection projection() const;
    CameraProjection projection(const glm::vec2& screenSize) const;

    glm::vec3 worldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 screenToWorldPoint(const glm::vec3& screen) const;
    Ray screenPointToRay(const glm::vec2& screen) const;
    glm::vec3 worldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 viewportToWorldPoint(const glm::vec3& viewport) const;
    Ray viewportPointToRay(const glm::vec2& viewport) const;

    static void registerFields(FieldList<Camera>& fields);

private:
    float fieldOfView_ = 60.0f;
    float nearClip_ = 0.3f;
    float farClip_ = 1000.0f;
    bool orthographic_ = false;
    float orthographicSize_ = 5.0f;
    ClearFlags clearFlags_ = ClearFlags::Skybox;
    Colour backgroundColor_{0.19f, 0.30f, 0.47f, 1.0f};
    float depth_ = 0.0f;
    // Signed and wide so a scene file may write -1 for every layer.
    std::int64_t cullingMask_ = 0xffffffff;
    glm::vec4 rect_{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace engine
