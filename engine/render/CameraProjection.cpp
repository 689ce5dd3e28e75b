/*
 * Projects points between the world, the viewport and the screen, builds the matching matrices and
 * tests boxes against the view volume. A world point goes to camera space, is divided by the
 * view's half extents (and by depth in perspective) into the range -1 to 1, and then becomes
 * viewport units or pixels; the way back retraces those steps. The three axes must be unit length
 * and at right angles, since only then do the dot products one way and the sums the other way undo
 * each other.
 */
#include "engine/render/CameraProjection.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <cmath>

namespace engine {

namespace {

// Half the view's width and height at depth 1 (perspective) or in world units (orthographic).
glm::vec2 halfExtents(const CameraProjection& c) {
    // A field of view of 90 degrees gives tan 45 = 1, so the view is 2 units high at depth 1.
    const float halfHeight = c.orthographic ? c.orthographicSize : std::tan(glm::radians(c.fieldOfView) * 0.5f);
    return {halfHeight * c.aspect(), halfHeight};
}

}  // namespace

float CameraProjection::aspect() const {
    // A viewport without area counts as square, which avoids a division by zero here and a zero
    // half width later.
    return pixelRect.w > 0.0f && pixelRect.z > 0.0f ? pixelRect.z / pixelRect.w : 1.0f;
}

glm::vec3 CameraProjection::worldToCamera(const glm::vec3& world) const {
    const glm::vec3 d = world - position;
    return {glm::dot(d, right), glm::dot(d, up), glm::dot(d, forward)};
}

glm::vec3 CameraProjection::cameraToWorld(const glm::vec3& local) const {
    return position + right * local.x + up * local.y + forward * local.z;
}

glm::mat4 CameraProjection::viewMatrix() const {
    glm::mat4 m(1.0f);
    for (int column = 0; column < 3; ++column) {
        // glm indexes by column and then row, so this writes the axes as rows: the transpose, and
        // so the inverse, of the camera's rotation.
        m[column][0] = right[column];
        m[column][1] = up[column];
        m[column][2] = forward[column];
    }
    // The camera's position along each axis, negated, so that the position itself maps to the
    // origin.
    m[3][0] = -glm::dot(right, position);
    m[3][1] = -glm::dot(up, position);
    m[3][2] = -glm::dot(forward, position);
    return m;
}

glm::mat4 CameraProjection::projectionMatrix() const {
    const glm::vec2 half = halfExtents(*this);
    const float n = nearClip;
    const float f = farClip;
    glm::mat4 m(0.0f);
    if (orthographic) {
        m[0][0] = 1.0f / half.x;
        m[1][1] = 1.0f / half.y;
        // Depth stays linear: near 1 and far 3 give z - 2, which takes 1 to -1 and 3 to 1.
        m[2][2] = 2.0f / (f - n);
        m[3][2] = -(f + n) / (f - n);
        m[3][3] = 1.0f;
    } else {
        m[0][0] = 1.0f / half.x;
        m[1][1] = 1.0f / half.y;
        // With near 1 and far 3 this row gives 2z - 3, and dividing by w = z takes 1 to -1 and 3
        // to 1.
        m[2][2] = (f + n) / (f - n);
        // Positive because depth grows along forward in this camera space, so w is the depth
        // itself.
        m[2][3] = 1.0f;
        m[3][2] = -2.0f * f * n / (f - n);
    }
    return m;
}

glm::vec3 CameraProjection::worldToViewportPoint(const glm::vec3& world) const {
    const glm::vec3 local = worldToCamera(world);
    const glm::vec2 half = halfExtents(*this);
    float scale = 1.0f;
    if (!orthographic) {
        // A point in the camera's own plane has no projection; keep it finite and far out.
        constexpr float TINY = 1e-6f;
        const float depth = std::fabs(local.z) < TINY ? std::copysign(TINY, local.z) : local.z;
        scale = 1.0f / depth;
    }
    const float ndcX = local.x * scale / half.x;
    const float ndcY = local.y * scale / half.y;
    // The depth is passed on undivided, which lets viewportToWorldPoint take the result back.
    return {(ndcX + 1.0f) * 0.5f, (ndcY + 1.0f) * 0.5f, local.z};
}

glm::vec3 CameraProjection::viewportToWorldPoint(const glm::vec3& viewport) const {
    const glm::vec2 half = halfExtents(*this);
    const float ndcX = viewport.x * 2.0f - 1.0f;
    const float ndcY = viewport.y * 2.0f - 1.0f;
    // A perspective view widens with depth, so the sideways offset grows with it; at depth 0 every
    // viewport point lands on the camera's position.
    const float scale = orthographic ? 1.0f : viewport.z;
    return cameraToWorld({ndcX * half.x * scale, ndcY * half.y * scale, viewport.z});
}

glm::vec3 CameraProjection::worldToScreenPoint(const glm::vec3& world) const {
    const glm::vec3 v = worldToViewportPoint(world);
    return {pixelRect.x + v.x * pixelRect.z, pixelRect.y + v.y * pixelRect.w, v.z};
}

glm::vec3 CameraProjection::screenToWorldPoint(const glm::vec3& screen) const {
    const float w = pixelRect.z > 0.0f ? pixelRect.z : 1.0f;
    const float h = pixelRect.w > 0.0f ? pixelRect.w : 1.0f;
    return viewportToWorldPoint({(screen.x - pixelRect.x) / w, (screen.y - pixelRect.y) / h, screen.z});
}

glm::vec2 CameraProjection::viewHalfExtents() const { return halfExtents(*this); }

bool CameraProjection::canSee(const Bounds& box, const glm::vec2& half) const {
    const glm::vec3 c = worldToCamera(box.center);
    // The box's half size along the camera's axes.
    glm::vec3 e(0.0f);
    const glm::vec3 axes[3] = {right, up, forward};
    for (int a = 0; a < 3; ++a) {
        // A box of half size 1 turned 45 degrees about up reaches 0.707 + 0.707, about 1.414,
        // along right.
        e[a] = std::fabs(axes[a].x) * box.extents.x + std::fabs(axes[a].y) * box.extents.y +
               std::fabs(axes[a].z) * box.extents.z;
    }
    // Inside is n·p + d >= 0 for every plane; the box is out when even its nearest corner is not.
    if (!orthographic && std::isfinite(c.x + c.y + c.z + e.x + e.y + e.z)) {
        // The same sums for a perspective view without the terms a zero in the plane's normal
        // makes zero: with finite values those change neither a sum nor its sign.
        const float hx = std::fabs(half.x), hy = std::fabs(half.y);
        const float sideX = e.x + hx * e.z, sideY = e.y + hy * e.z;
        // The side planes' normals are not unit length, which is fine because only the sign
        // counts. With near 0.3, a centre at depth -1 and a reach of 0.5 give -0.8, so the box is
        // out.
        return !((c.z + -nearClip) + e.z < 0.0f || (-c.z + farClip) + e.z < 0.0f ||
                 (c.x + half.x * c.z) + sideX < 0.0f || (-c.x + half.x * c.z) + sideX < 0.0f ||
                 (c.y + half.y * c.z) + sideY < 0.0f || (-c.y + half.y * c.z) + sideY < 0.0f);
    }
    struct Plane {
        glm::vec3 n;
        float d;
    };
    const Plane planes[6] = {
        {{0, 0, 1}, -nearClip},
        {{0, 0, -1}, farClip},
        orthographic ? Plane{{1, 0, 0}, half.x} : Plane{{1, 0, half.x}, 0.0f},
        orthographic ? Plane{{-1, 0, 0}, half.x} : Plane{{-1, 0, half.x}, 0.0f},
        orthographic ? Plane{{0, 1, 0}, half.y} : Plane{{0, 1, half.y}, 0.0f},
        orthographic ? Plane{{0, -1, 0}, half.y} : Plane{{0, -1, half.y}, 0.0f},
    };
    for (const Plane& p : planes) {
        const float reach = std::fabs(p.n.x) * e.x + std::fabs(p.n.y) * e.y + std::fabs(p.n.z) * e.z;
        // The terms with a zero factor matter here: a NaN in the centre or the reach makes each
        // sum NaN, no comparison holds, and the box counts as seen.
        if (glm::dot(p.n, c) + p.d + reach < 0.0f) {
            return false;
        }
    }
    return true;
}

Ray CameraProjection::screenPointToRay(const glm::vec2& screen) const {
    const glm::vec3 onNear = screenToWorldPoint({screen.x, screen.y, nearClip});
    if (orthographic) {
        return Ray{onNear, forward};
    }
    // Needs a near distance above zero; at zero the start would be the camera's own position and
    // leave no direction to normalise.
    return Ray{onNear, glm::normalize(onNear - position)};
}

}  // namespace engine
