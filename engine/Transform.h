#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <string_view>
#include <vector>

namespace engine {

class SceneObject;

// Which axes a translation or rotation is given in.
enum class Space { Self, World };

// Position, rotation and scale of a scene object relative to its parent, and the hierarchy.
// Axes: +X right, +Y up, +Z forward. Euler angles are in degrees and apply Z first, then X,
// then Y (roll, pitch, yaw). The world matrix is cached and refreshed when something above
// changes.
class Transform {
public:
    explicit Transform(SceneObject& object) : object_(&object) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& sceneObject() const { return *object_; }

    const glm::vec3& localPosition() const { return localPosition_; }
    void setLocalPosition(const glm::vec3& position);
    const glm::quat& localRotation() const { return localRotation_; }
    void setLocalRotation(const glm::quat& rotation);
    const glm::vec3& localScale() const { return localScale_; }
    void setLocalScale(const glm::vec3& scale);
    glm::vec3 localEulerAngles() const;
    void setLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 position() const;
    void setPosition(const glm::vec3& position);
    glm::quat rotation() const;
    void setRotation(const glm::quat& rotation);
    glm::vec3 eulerAngles() const;
    void setEulerAngles(const glm::vec3& degrees);
    // The world scale, exact only without rotated non-uniform scale above.
    glm::vec3 lossyScale() const;
    void setPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);

    const glm::mat4& localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;

    // World directions of the local axes.
    glm::vec3 forward() const;
    glm::vec3 right() const;
    glm::vec3 up() const;
    // Turns so that forward points along direction (nothing for a zero direction).
    void setForward(const glm::vec3& direction, const glm::vec3& worldUp = {0.0f, 1.0f, 0.0f});
    void lookAt(const glm::vec3& target, const glm::vec3& worldUp = {0.0f, 1.0f, 0.0f});
    void lookAt(const Transform& target, const glm::vec3& worldUp = {0.0f, 1.0f, 0.0f});

    void translate(const glm::vec3& delta, Space space = Space::Self);
    void rotate(const glm::vec3& eulerDegrees, Space space = Space::Self);
    void rotate(const glm::vec3& axis, float degrees, Space space = Space::Self);
    void rotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);

    // Local to world and back: points take position, rotation and scale; directions only the
    // rotation; vectors rotation and scale.
    glm::vec3 transformPoint(const glm::vec3& point) const;
    glm::vec3 inverseTransformPoint(const glm::vec3& point) const;
    glm::vec3 transformDirection(const glm::vec3& direction) const;
    glm::vec3 inverseTransformDirection(const glm::vec3& direction) const;
    glm::vec3 transformVector(const glm::vec3& vector) const;
    glm::vec3 inverseTransformVector(const glm::vec3& vector) const;

    Transform* parent() const { return parent_; }
    // With worldPositionStays the object keeps its place in the world, else its local values.
    // A parent below this transform (a cycle) is refused with an error in the log.
    void setParent(Transform* parent, bool worldPositionStays = true);
    Transform& root();
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* child(int index) const;
    int siblingIndex() const;
    bool isChildOf(const Transform& ancestor) const;
    // A descendant by name, or by a path of names "Arm/Hand"; null when there is none.
    Transform* find(std::string_view path) const;

    // Unity-style conversions of the Euler convention above.
    static glm::quat fromEuler(const glm::vec3& degrees);
    static glm::vec3 toEuler(const glm::quat& rotation);

private:
    friend class Engine;
    friend class SceneObject;

    void markDirty();
    void detachFromParent();

    SceneObject* object_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    mutable glm::mat4 world_{1.0f};
    mutable bool dirty_ = true;
};

}  // namespace engine
