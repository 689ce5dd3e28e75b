/*
 * Stores local position, rotation and scale in a tree and derives the world values from them.
 * Local setters mark the subtree dirty, and localToWorldMatrix() rebuilds a dirty matrix on
 * demand, parents first. World setters convert their argument into the parent's space and then use
 * the local setters. World rotation and scale are composed by walking up the parents, not read
 * from the matrix. setParent() keeps the links in both directions in step and rewrites the local
 * values when the world placement must stay.
 */
#include "engine/Transform.h"

#include "engine/Log.h"
#include "engine/SceneObject.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Maps an angle into the range from 0 up to 360: -90 gives 270. Results within 1e-4 of a full turn
// become 0, so rounding noise such as -0.00001 does not read as nearly 360.
float normaliseDegrees(float d) {
    float r = std::fmod(d, 360.0f);
    if (r < 0.0f) r += 360.0f;
    if (r >= 360.0f - 1e-4f) r = 0.0f;
    return r;
}

}  // namespace

glm::quat Transform::fromEuler(const glm::vec3& degrees) {
    glm::vec3 r = glm::radians(degrees);
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // The rightmost factor acts on a vector first. toEuler() takes the matrix apart assuming this
    // same order, so the two must change together.
    return qy * qx * qz;
}

glm::vec3 Transform::toEuler(const glm::quat& rotation) {
    // R = Ry * Rx * Rz; m[column][row].
    glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    float r12 = m[2][1];
    // r12 is minus the sine of the pitch. Rounding can push it slightly past 1, where asin would
    // give NaN, hence the clamp.
    float x = std::asin(std::clamp(-r12, -1.0f, 1.0f));
    float y, z;
    if (std::abs(r12) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Beyond about 89.2 degrees of pitch, yaw and roll turn about nearly the same axis and the
        // usual terms shrink towards 0. The whole turn goes to yaw: pitch 90, yaw 30, roll 10
        // comes back as 90, 20, 0.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {normaliseDegrees(glm::degrees(x)), normaliseDegrees(glm::degrees(y)), normaliseDegrees(glm::degrees(z))};
}

void Transform::markDirty() {
    // Stopping here relies on an invariant: below a dirty transform everything is dirty too. It
    // holds because localToWorldMatrix() refreshes the parents whenever it refreshes a child.
    if (dirty_) return;
    dirty_ = true;
    for (Transform* c : children_) c->markDirty();
}

void Transform::setLocalPosition(const glm::vec3& position) {
    localPosition_ = position;
    markDirty();
}

void Transform::setLocalRotation(const glm::quat& rotation) {
    // Repeated products drift away from unit length; normalising here keeps the rotation from
    // adding scale to the matrix.
    localRotation_ = glm::normalize(rotation);
    markDirty();
}

void Transform::setLocalScale(const glm::vec3& scale) {
    localScale_ = scale;
    markDirty();
}

glm::vec3 Transform::localEulerAngles() const { return toEuler(localRotation_); }
void Transform::setLocalEulerAngles(const glm::vec3& degrees) { setLocalRotation(fromEuler(degrees)); }

const glm::mat4& Transform::localToWorldMatrix() const {
    if (dirty_) {
        glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                          glm::scale(glm::mat4(1.0f), localScale_);
        // Scale acts first, then rotation, then translation, then the parent's matrix. The
        // recursive call brings all dirty ancestors up to date before this flag is cleared.
        world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
        dirty_ = false;
    }
    return world_;
}

// The inverse is computed anew on each call, so hold the result when converting many points.
glm::mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

glm::vec3 Transform::position() const { return glm::vec3(localToWorldMatrix()[3]); }

void Transform::setPosition(const glm::vec3& position) {
    setLocalPosition(parent_ ? glm::vec3(parent_->worldToLocalMatrix() * glm::vec4(position, 1.0f)) : position);
}

glm::quat Transform::rotation() const {
    glm::quat r = localRotation_;
    // Each parent goes on the left because its rotation acts after the child's. Scale never
    // enters, so uneven or negative scale cannot disturb the result.
    for (const Transform* p = parent_; p; p = p->parent_) r = p->localRotation_ * r;
    return r;
}

void Transform::setRotation(const glm::quat& rotation) {
    // Solves parent * local = rotation for local: under a parent with yaw 90, a wanted world yaw
    // of 120 gives a local yaw of 30.
    setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * rotation : rotation);
}

glm::vec3 Transform::eulerAngles() const { return toEuler(rotation()); }
void Transform::setEulerAngles(const glm::vec3& degrees) { setRotation(fromEuler(degrees)); }

glm::vec3 Transform::lossyScale() const {
    glm::vec3 s = localScale_;
    for (const Transform* p = parent_; p; p = p->parent_) s *= p->localScale_;
    return s;
}

void Transform::setPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) {
    setPosition(position);
    setRotation(rotation);
}

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }

void Transform::setForward(const glm::vec3& direction, const glm::vec3& worldUp) {
    float length = glm::length(direction);
    // Written as a negated comparison so that a NaN length is turned away as well.
    if (!(length > 1e-6f)) return;
    glm::vec3 d = direction / length;
    glm::vec3 up = worldUp;
    // Looking straight along the up axis: any roll will do, take one that is defined.
    if (glm::length(glm::cross(d, up)) < 1e-6f) up = std::abs(d.z) < 0.9f ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0);
    // The left-handed variant maps +Z onto d, which is what forward() reports; the right-handed
    // one would point the object backwards.
    setRotation(glm::quatLookAtLH(d, up));
}

void Transform::lookAt(const glm::vec3& target, const glm::vec3& worldUp) { setForward(target - position(), worldUp); }
void Transform::lookAt(const Transform& target, const glm::vec3& worldUp) { lookAt(target.position(), worldUp); }

void Transform::translate(const glm::vec3& delta, Space space) {
    // A Self delta is turned but not scaled, so one unit stays one world unit even under a scaled
    // parent.
    setPosition(position() + (space == Space::Self ? transformDirection(delta) : delta));
}

void Transform::rotate(const glm::vec3& eulerDegrees, Space space) {
    glm::quat q = fromEuler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    // The axis overload below follows the same rule.
    if (space == Space::Self) {
        setLocalRotation(localRotation_ * q);
    } else {
        setRotation(q * rotation());
    }
}

void Transform::rotate(const glm::vec3& axis, float degrees, Space space) {
    float length = glm::length(axis);
    if (!(length > 1e-6f)) return;
    glm::quat q = glm::angleAxis(glm::radians(degrees), axis / length);
    if (space == Space::Self) {
        setLocalRotation(localRotation_ * q);
    } else {
        setRotation(q * rotation());
    }
}

void Transform::rotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
    float length = glm::length(axis);
    if (!(length > 1e-6f)) return;
    glm::quat q = glm::angleAxis(glm::radians(degrees), axis / length);
    // Swings the offset from point, then turns the object by the same amount so it keeps facing
    // the pivot alike. Around the origin, 90 degrees about +Y takes (1, 0, 0) to (0, 0, -1).
    setPosition(point + q * (position() - point));
    setRotation(q * rotation());
}

glm::vec3 Transform::transformPoint(const glm::vec3& point) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(point, 1.0f));
}
glm::vec3 Transform::inverseTransformPoint(const glm::vec3& point) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(point, 1.0f));
}
glm::vec3 Transform::transformDirection(const glm::vec3& direction) const { return rotation() * direction; }
glm::vec3 Transform::inverseTransformDirection(const glm::vec3& direction) const {
    return glm::inverse(rotation()) * direction;
}
glm::vec3 Transform::transformVector(const glm::vec3& vector) const {
    // With w = 0 the translation drops out, while rotation and scale still apply.
    return glm::vec3(localToWorldMatrix() * glm::vec4(vector, 0.0f));
}
glm::vec3 Transform::inverseTransformVector(const glm::vec3& vector) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(vector, 0.0f));
}

void Transform::detachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    // Erasing in place keeps the order of the remaining siblings, on which siblingIndex() and
    // find() depend.
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // A cycle would make every walk up the parents endless. isChildOf() does not count the
    // transform itself, so that case is tested separately.
    if (parent && (parent == this || parent->isChildOf(*this))) {
        Log::error("Cannot put '" + object_->name() + "' below its own descendant '" + parent->object_->name() + "'");
        return;
    }
    if (parent && &parent->object_->engine() != &object_->engine()) {
        Log::error("Cannot put '" + object_->name() + "' below an object of another engine");
        return;
    }
    // World values must be read before the links change, since they are derived through the old
    // parent.
    glm::vec3 worldPosition = position();
    glm::quat worldRotation = rotation();
    glm::vec3 worldScale = lossyScale();
    detachFromParent();
    parent_ = parent;
    if (parent) parent->children_.push_back(this);
    if (worldPositionStays) {
        if (parent) {
            localPosition_ = glm::vec3(parent->worldToLocalMatrix() * glm::vec4(worldPosition, 1.0f));
            localRotation_ = glm::normalize(glm::inverse(parent->rotation()) * worldRotation);
            glm::vec3 ps = parent->lossyScale();
            // Undoes the parent's scale per axis: world 6 under a parent of 2 gives 3. A zero
            // parent axis gives 0 instead of a division by zero.
            localScale_ = glm::vec3(ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                                    ps.z != 0 ? worldScale.z / ps.z : 0);
        } else {
            localPosition_ = worldPosition;
            localRotation_ = worldRotation;
            localScale_ = worldScale;
        }
    }
    // Clearing the flag makes markDirty() walk the subtree instead of returning early; the new
    // parent invalidates the matrices below as well.
    dirty_ = false;
    markDirty();
    object_->parentChanged();
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

Transform* Transform::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

int Transform::siblingIndex() const {
    // A root reports 0, the same as a first child.
    if (!parent_) return 0;
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

bool Transform::isChildOf(const Transform& ancestor) const {
    for (const Transform* p = parent_; p; p = p->parent_) {
        if (p == &ancestor) return true;
    }
    return false;
}

// Goes down one level per name, looking at direct children only and skipping destroyed objects.
// The first match is final: with two children called "Arm", "Arm/Hand" searches only the first. An
// empty path gives null, and a trailing slash is ignored.
Transform* Transform::find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const Transform* c : current->children_) {
            if (c->object_->name() == part && !c->object_->isDestroyed()) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return current == this ? nullptr : const_cast<Transform*>(current);
}

}  // namespace engine
