/*
 * Implements the numeric helpers for scalars, vectors and rotations as free functions that store
 * nothing. The running velocity of smoothDamp belongs to the caller, who must pass the same
 * variable at each step. Several degenerate inputs, such as equal bounds or zero vectors, get a
 * fixed result instead of a division by zero.
 */
#include "level/FlightMath.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace level::flight {

float clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }

float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }

glm::vec3 lerp(const glm::vec3& a, const glm::vec3& b, float t) { return a + (b - a) * clamp01(t); }

float inverseLerp(float a, float b, float x) {
    if (a == b) return 0.0f;
    return clamp01((x - a) / (b - a));
}

glm::quat lerp(const glm::quat& a, const glm::quat& b, float t) {
    t = clamp01(t);
    // A quaternion and its negative are the same rotation; flipping b when the dot product is
    // negative takes the shorter way round.
    glm::quat target = glm::dot(a, b) < 0.0f ? -b : b;
    glm::quat q = a * (1.0f - t) + target * t;
    float length = glm::length(q);
    return length > 0.0f ? q / length : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

glm::quat slerp(const glm::quat& a, const glm::quat& b, float t) {
    t = clamp01(t);
    glm::quat target = glm::dot(a, b) < 0.0f ? -b : b;
    return glm::normalize(glm::slerp(a, target, t));
}

glm::quat yaw(float degrees) { return glm::angleAxis(glm::radians(degrees), UP); }

float yawOf(const glm::quat& rotation) {
    glm::vec3 f = rotation * FORWARD;
    // Looking straight up or down leaves no horizontal direction to measure. Otherwise +z gives 0
    // and +x gives 90.
    if (f.x == 0.0f && f.z == 0.0f) return 0.0f;
    return glm::degrees(std::atan2(f.x, f.z));
}

float wrap180(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    // fmod keeps the sign of its input, so -190 becomes 170 here, while 270 passes on to the last
    // line and becomes -90.
    if (d < 0.0f) d += 360.0f;
    return d > 180.0f ? d - 360.0f : d;
}

float deltaAngle(float a, float b) { return wrap180(b - a); }

float angle(const glm::vec3& u, const glm::vec3& v) {
    float lu = glm::length(u), lv = glm::length(v);
    if (lu <= 1e-15f || lv <= 1e-15f) return 0.0f;
    // Rounding can push the cosine just past 1, where acos would return NaN.
    float c = std::clamp(glm::dot(u, v) / (lu * lv), -1.0f, 1.0f);
    return glm::degrees(std::acos(c));
}

glm::quat lookRotation(const glm::vec3& direction, const glm::vec3& up) {
    float length = glm::length(direction);
    if (!(length > 1e-6f)) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    glm::vec3 d = direction / length;
    glm::vec3 u = up;
    // An up vector parallel to the direction defines no sideways axis, so another axis that is not
    // parallel replaces it.
    if (glm::length(glm::cross(d, u)) < 1e-6f) u = std::abs(d.z) < 0.9f ? FORWARD : glm::vec3(1.0f, 0.0f, 0.0f);
    return glm::quatLookAtLH(d, glm::normalize(u));
}

glm::vec3 rotateTowards(const glm::vec3& u, const glm::vec3& v, float maxRadians) {
    float lu = glm::length(u), lv = glm::length(v);
    if (lu <= 1e-9f || lv <= 1e-9f) return u;
    glm::vec3 a = u / lu, b = v / lv;
    float between = std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f));
    // Within reach the result takes v's direction exactly, so the turn does not overshoot.
    if (between <= maxRadians || between <= 1e-7f) return b * lu;
    glm::vec3 axis = glm::cross(a, b);
    if (glm::length(axis) < 1e-7f) {
        // Opposite directions: any perpendicular axis turns u towards v.
        axis = glm::cross(a, std::abs(a.y) < 0.9f ? UP : glm::vec3(1.0f, 0.0f, 0.0f));
    }
    return glm::angleAxis(maxRadians, glm::normalize(axis)) * a * lu;
}

float smoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    if (deltaTime <= 0.0f) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // Approximates exp(-x) and stays between 0 and 1 for positive x, so a long time step does not
    // make the motion blow up.
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float d = current - target;
    float t = (velocity + omega * d) * deltaTime;
    velocity = (velocity - omega * t) * e;
    float result = target + (d + t) * e;
    // True when the step has passed the target: the value stops there and the velocity becomes 0.
    if ((target - current > 0.0f) == (result > target)) {
        result = target;
        velocity = (result - target) / deltaTime;
    }
    return result;
}

glm::vec3 smoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity, float smoothTime,
                     float deltaTime) {
    return {smoothDamp(current.x, target.x, velocity.x, smoothTime, deltaTime),
            smoothDamp(current.y, target.y, velocity.y, smoothTime, deltaTime),
            smoothDamp(current.z, target.z, velocity.z, smoothTime, deltaTime)};
}

// With the default rounding mode 2.5 gives 2 and 3.5 gives 4.
int roundHalfEven(float value) { return static_cast<int>(std::nearbyint(value)); }

}  // namespace level::flight
