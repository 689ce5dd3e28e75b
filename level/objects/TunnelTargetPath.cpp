/*
 * Moves its object along a line of points by the game clock. BuildFrames prepares the distance and
 * orientation at each point, play notes the start time, and sample turns the elapsed time into a
 * fraction of the path that poseAt applies. Since the pose depends on the clock and not on the
 * number of calls, sampling from both update and fixedUpdate does not speed it up.
 */
#include "level/objects/TunnelTargetPath.h"

#include "level/FlightMath.h"

#include "engine/Engine.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace level {

void TunnelTargetPath::registerFields(engine::FieldList<TunnelTargetPath>& f) {
    f.field("points", &TunnelTargetPath::points).field("duration", &TunnelTargetPath::duration);
}

void TunnelTargetPath::awake() {
    buildFrames();
    if (!points.empty()) poseAt(0.0f);
}

void TunnelTargetPath::buildFrames() {
    distances_.assign(points.size(), 0.0f);
    frames_.assign(points.size(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (points.size() < 2) return;
    // Running length up to each point: gaps of 3 and 4 units give 0, 3, 7.
    for (std::size_t i = 1; i < points.size(); ++i) distances_[i] = distances_[i - 1] + glm::length(points[i] - points[i - 1]);
    // Carry the frame along the path, turning it only as much as the path turns, so it rolls
    // through a loop instead of flipping at the top.
    glm::vec3 previous = points[1] - points[0];
    glm::quat frame = flight::lookRotation(previous);
    frames_[0] = frame;
    for (std::size_t i = 1; i < points.size(); ++i) {
        // The last point has no outgoing segment, so it keeps the frame of the one before.
        glm::vec3 direction = i + 1 < points.size() ? points[i + 1] - points[i] : previous;
        // Coincident points have no direction to normalise; they keep the current frame, and the
        // next real segment is compared with the last one.
        if (glm::length(direction) > 1e-6f && glm::length(previous) > 1e-6f) {
            glm::vec3 a = glm::normalize(previous), b = glm::normalize(direction);
            float cosine = std::clamp(glm::dot(a, b), -1.0f, 1.0f);
            glm::vec3 axis = glm::cross(a, b);
            // Directions in line with each other give no turning axis, so the frame is kept.
            if (glm::length(axis) > 1e-6f) frame = glm::angleAxis(std::acos(cosine), glm::normalize(axis)) * frame;
            previous = direction;
        }
        frames_[i] = glm::normalize(frame);
    }
}

void TunnelTargetPath::play() {
    // Catches points added or removed since the last build; points moved without a change in
    // number are not noticed.
    if (distances_.size() != points.size()) buildFrames();
    playing_ = true;
    startTime_ = engine().time().time();
    sample();
}

void TunnelTargetPath::stop() { playing_ = false; }

bool TunnelTargetPath::isPlaying() const {
    // The clock is tested as well as the flag, so the ride counts as over on time even before the
    // next sample clears the flag.
    return playing_ && engine().time().time() - startTime_ < static_cast<double>(duration);
}

void TunnelTargetPath::sample() {
    if (!playing_) return;
    double elapsed = engine().time().time() - startTime_;
    float fraction = duration > 0.0f ? static_cast<float>(elapsed / duration) : 1.0f;
    poseAt(flight::clamp01(fraction));
    // Cleared only after posing, so the object comes to rest exactly on the last point. A duration
    // of 0 gets there at once.
    if (fraction >= 1.0f) playing_ = false;
}

void TunnelTargetPath::update() { sample(); }

void TunnelTargetPath::fixedUpdate() { sample(); }

void TunnelTargetPath::poseAt(float fraction) {
    if (points.empty()) return;
    // With no length to travel there is no direction either, so only the position is set.
    if (points.size() == 1 || distances_.back() <= 0.0f) {
        transform().setLocalPosition(points.front());
        return;
    }
    // With distances 0, 3, 7 and fraction 0.5, this is 3.5: the search stops at point 2, and t is
    // 0.5 / 4 = 0.125 of the second segment.
    float at = fraction * distances_.back();
    std::size_t i = 1;
    while (i + 1 < points.size() && distances_[i] < at) ++i;
    float span = distances_[i] - distances_[i - 1];
    float t = span > 0.0f ? (at - distances_[i - 1]) / span : 1.0f;
    transform().setLocalPosition(points[i - 1] + (points[i] - points[i - 1]) * t);
    glm::quat local = flight::slerp(frames_[i - 1], frames_[i], t);
    engine::Transform* parent = transform().parent();
    // The frames are in the parent's space like the points, but the rotation is set in world
    // space.
    transform().setRotation(parent ? parent->rotation() * local : local);
}

}  // namespace level
