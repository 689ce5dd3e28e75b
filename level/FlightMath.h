#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace level {

// The small numeric helpers the flight, the camera and the level objects are tuned with. Angles
// are degrees; interpolation factors are clamped to 0..1.
namespace flight {

inline constexpr glm::vec3 UP{0.0f, 1.0f, 0.0f};
inline constexpr glm::vec3 FORWARD{0.0f, 0.0f, 1.0f};

float clamp01(float t);
float lerp(float a, float b, float t);
glm::vec3 lerp(const glm::vec3& a, const glm::vec3& b, float t);
// 0 when a == b.
float inverseLerp(float a, float b, float x);

// Normalised linear interpolation along the shorter arc.
glm::quat lerp(const glm::quat& a, const glm::quat& b, float t);
glm::quat slerp(const glm::quat& a, const glm::quat& b, float t);

// The rotation by degrees about the world up axis; positive turns right seen from above.
glm::quat yaw(float degrees);
// The yaw part of a rotation, in degrees (-180..180].
float yawOf(const glm::quat& rotation);
// The signed shortest difference b - a within -180..180.
float deltaAngle(float a, float b);
// Maps any angle into -180..180 (values above 180 lose 360).
float wrap180(float degrees);
// The unsigned angle between two vectors (0 for a zero vector).
float angle(const glm::vec3& u, const glm::vec3& v);
// Forward along direction, up as close to up as it allows; identity for a zero direction.
glm::quat lookRotation(const glm::vec3& direction, const glm::vec3& up = UP);
// u turned towards v by at most maxRadians, keeping u's length.
glm::vec3 rotateTowards(const glm::vec3& u, const glm::vec3& v, float maxRadians);

// Critically damped smoothing of one value towards target; velocity is the running velocity.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);
glm::vec3 smoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity, float smoothTime,
                     float deltaTime);

// Ties round to the even neighbour, as the game's counts expect.
int roundHalfEven(float value);

}  // namespace flight

}  // namespace level
