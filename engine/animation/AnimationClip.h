#pragma once

#include <boost/describe/enum.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <optional>
#include <string>
#include <vector>

namespace engine {

// What a clip does past its last key.
enum class WrapMode { Once = 0, Loop = 1, PingPong = 2, ClampForever = 3 };
BOOST_DESCRIBE_ENUM(WrapMode, Once, Loop, PingPong, ClampForever)

struct Vec3Key {
    float time = 0.0f;
    glm::vec3 value{0.0f};
};

struct QuatKey {
    float time = 0.0f;
    glm::quat value{1.0f, 0.0f, 0.0f, 0.0f};
};

// A keyframed animation of a transform's local position, rotation and scale. Each channel is
// optional (no keys: the channel is left alone); values between keys are linear (rotations
// spherical). Keys are kept in time order.
class AnimationClip {
public:
    AnimationClip() = default;
    explicit AnimationClip(std::string name, WrapMode wrapMode = WrapMode::Once)
        : name_(std::move(name)), wrapMode_(wrapMode) {}

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    WrapMode wrapMode() const { return wrapMode_; }
    void setWrapMode(WrapMode mode) { wrapMode_ = mode; }

    void addPositionKey(float time, const glm::vec3& position);
    void addRotationKey(float time, const glm::quat& rotation);
    // Euler degrees in the transform's convention (roll, then pitch, then yaw).
    void addRotationKey(float time, const glm::vec3& eulerDegrees);
    void addScaleKey(float time, const glm::vec3& scale);

    const std::vector<Vec3Key>& positionKeys() const { return position_; }
    const std::vector<QuatKey>& rotationKeys() const { return rotation_; }
    const std::vector<Vec3Key>& scaleKeys() const { return scale_; }

    // The time of the last key of any channel (0 for an empty clip).
    float length() const;
    bool empty() const { return position_.empty() && rotation_.empty() && scale_.empty(); }

private:
    std::string name_;
    WrapMode wrapMode_ = WrapMode::Once;
    std::vector<Vec3Key> position_;
    std::vector<QuatKey> rotation_;
    std::vector<Vec3Key> scale_;
};

// A clip's pose at one moment: only the channels the clip has.
struct TransformSample {
    std::optional<glm::vec3> position;
    std::optional<glm::quat> rotation;
    std::optional<glm::vec3> scale;
};

// The clip time that playing time t shows under a wrap mode: Once and ClampForever hold the
// ends, Loop starts again, PingPong runs back. Negative or NaN times count as 0.
float wrapAnimationTime(float t, float length, WrapMode mode);

// The pose at clip time t (already wrapped): before the first key the first, after the last
// key the last, between two keys their blend.
glm::vec3 sampleKeys(const std::vector<Vec3Key>& keys, float t);
glm::quat sampleKeys(const std::vector<QuatKey>& keys, float t);
TransformSample sampleAnimation(const AnimationClip& clip, float playingTime);

}  // namespace engine
