/*
 * Turns a camera's settings and its object's transform into a CameraProjection, and answers point
 * and ray conversions through a fresh one. Nothing is cached here, so a changed lens or rectangle
 * shows in the next call. The screen's size comes from Screen unless the caller passes one, and
 * the camera's rectangle is cut to the screen before it becomes pixels.
 */
#include "engine/render/Camera.h"

#include "engine/Engine.h"
#include "engine/Transform.h"
#include "engine/render/Screen.h"

#include <algorithm>

namespace engine {

// Searches the engine's cameras at each call and stops at the first match, so code that asks often
// does better to keep the result for the frame.
Camera* Camera::main() {
    Engine* engine = Engine::currentOrNull();
    if (engine == nullptr) {
        return nullptr;
    }
    for (Camera* camera : engine->findObjectsOfType<Camera>()) {
        if (camera->enabled() && camera->sceneObject().compareTag(MAIN_CAMERA_TAG)) {
            return camera;
        }
    }
    return nullptr;
}

glm::vec4 Camera::pixelRect(const glm::vec2& screenSize) const {
    // The part of the rectangle that lies on the screen.
    const float x0 = std::clamp(rect_.x, 0.0f, 1.0f);
    const float y0 = std::clamp(rect_.y, 0.0f, 1.0f);
    // The far edges are clamped rather than the size: x -0.25 with width 0.5 runs from 0 to 0.25,
    // which is 200 pixels of an 800 pixel screen, and a rectangle wholly off the screen gets no
    // width.
    const float x1 = std::clamp(rect_.x + rect_.z, 0.0f, 1.0f);
    const float y1 = std::clamp(rect_.y + rect_.w, 0.0f, 1.0f);
    return {x0 * screenSize.x, y0 * screenSize.y, (x1 - x0) * screenSize.x, (y1 - y0) * screenSize.y};
}

glm::vec4 Camera::pixelRect() const { return pixelRect(Screen::size()); }

// Taken from the clipped pixel rectangle, so it is 1 when that has no area.
float Camera::aspect() const { return projection().aspect(); }

CameraProjection Camera::projection(const glm::vec2& screenSize) const {
    CameraProjection p;
    const Transform& t = transform();
    p.position = t.position();
    p.right = t.right();
    p.up = t.up();
    p.forward = t.forward();
    p.fieldOfView = fieldOfView_;
    p.nearClip = nearClip_;
    p.farClip = farClip_;
    p.orthographic = orthographic_;
    p.orthographicSize = orthographicSize_;
    p.pixelRect = pixelRect(screenSize);
    return p;
}

CameraProjection Camera::projection() const { return projection(Screen::size()); }

glm::vec3 Camera::worldToScreenPoint(const glm::vec3& world) const { return projection().worldToScreenPoint(world); }
glm::vec3 Camera::screenToWorldPoint(const glm::vec3& screen) const { return projection().screenToWorldPoint(screen); }
Ray Camera::screenPointToRay(const glm::vec2& screen) const { return projection().screenPointToRay(screen); }
glm::vec3 Camera::worldToViewportPoint(const glm::vec3& world) const {
    return projection().worldToViewportPoint(world);
}
glm::vec3 Camera::viewportToWorldPoint(const glm::vec3& viewport) const {
    return projection().viewportToWorldPoint(viewport);
}
Ray Camera::viewportPointToRay(const glm::vec2& viewport) const {
    const CameraProjection p = projection();
    // Viewport units run over the camera's own rectangle: 0.5 in one that starts at pixel 400 and
    // is 400 wide is pixel 600.
    return p.screenPointToRay({p.pixelRect.x + viewport.x * p.pixelRect.z, p.pixelRect.y + viewport.y * p.pixelRect.w});
}

void Camera::registerFields(FieldList<Camera>& f) {
    f.field("fieldOfView", &Camera::fieldOfView_)
        .field("nearClipPlane", &Camera::nearClip_)
        .field("farClipPlane", &Camera::farClip_)
        .field("orthographic", &Camera::orthographic_)
        .field("orthographicSize", &Camera::orthographicSize_)
        .field("clearFlags", &Camera::clearFlags_)
        .field("backgroundColor", &Camera::backgroundColor_)
        .field("depth", &Camera::depth_)
        .field("cullingMask", &Camera::cullingMask_)
        .field("rect", &Camera::rect_);
}

}  // namespace engine
