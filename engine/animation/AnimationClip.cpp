/*
 * Stores keyframes per channel and turns a playing time into a pose. The add methods keep each
 * channel sorted with one key per time, and everything after relies on that order. sampleAnimation
 * folds the playing time into the clip, then sampleKeys finds the two keys around it with bracket
 * and blends them.
 */
#include "engine/animation/AnimationClip.h"

#include "engine/Transform.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

template <class Key, class V> void insertKey(std::vector<Key>& keys, float time, const V& value) {
    // A key at a time already keyed replaces it; others go in time order.
    auto at = std::lower_bound(keys.begin(), keys.end(), time, [](const Key& k, float t) { return k.time < t; });
    if (at != keys.end() && at->time == time) {
        at->value = value;
        return;
    }
    keys.insert(at, Key{time, value});
}

// The pair of keys around t and how far t is from the first to the second.
template <class Key> std::pair<std::size_t, float> bracket(const std::vector<Key>& keys, float t) {
    if (t <= keys.front().time) return {0, 0.0f};
    if (t >= keys.back().time) return {keys.size() - 1, 0.0f};
    auto next = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key& k) { return v < k.time; });
    const std::size_t i = static_cast<std::size_t>(next - keys.begin()) - 1;
    const float span = keys[i + 1].time - keys[i].time;
    return {i, span > 0.0f ? (t - keys[i].time) / span : 0.0f};
}

}  // namespace

void AnimationClip::addPositionKey(float time, const glm::vec3& position) { insertKey(position_, time, position); }
void AnimationClip::addRotationKey(float time, const glm::quat& rotation) {
    insertKey(rotation_, time, glm::normalize(rotation));
}
void AnimationClip::addRotationKey(float time, const glm::vec3& eulerDegrees) {
    insertKey(rotation_, time, Transform::fromEuler(eulerDegrees));
}
void AnimationClip::addScaleKey(float time, const glm::vec3& scale) { insertKey(scale_, time, scale); }

float AnimationClip::length() const {
    // Starting from 0 keeps the length from going negative when all keys lie before time 0.
    float end = 0.0f;
    if (!position_.empty()) end = std::max(end, position_.back().time);
    if (!rotation_.empty()) end = std::max(end, rotation_.back().time);
    if (!scale_.empty()) end = std::max(end, scale_.back().time);
    return end;
}

float wrapAnimationTime(float t, float length, WrapMode mode) {
    // Written as a negated comparison so that NaN lands here too.
    if (!(t > 0.0f)) return 0.0f;
    if (!(length > 0.0f)) return 0.0f;
    switch (mode) {
        case WrapMode::Loop: return std::fmod(t, length);
        case WrapMode::PingPong: {
            // One round trip takes twice the length: with length 2, t = 3 gives phase 3 and shows
            // time 1 on the way back.
            const float phase = std::fmod(t, 2.0f * length);
            return phase <= length ? phase : 2.0f * length - phase;
        }
        case WrapMode::Once:
        case WrapMode::ClampForever: return std::min(t, length);
    }
    return std::min(t, length);
}

glm::vec3 sampleKeys(const std::vector<Vec3Key>& keys, float t) {
    if (keys.empty()) return glm::vec3(0.0f);
    const auto [i, f] = bracket(keys, t);
    // At the last key there is no keys[i + 1], and bracket returns 0 there, so this return must
    // come before the blend.
    if (f <= 0.0f) return keys[i].value;
    return keys[i].value + (keys[i + 1].value - keys[i].value) * f;
}

glm::quat sampleKeys(const std::vector<QuatKey>& keys, float t) {
    if (keys.empty()) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const auto [i, f] = bracket(keys, t);
    if (f <= 0.0f) return keys[i].value;
    // Shortest way round.
    return glm::normalize(glm::slerp(keys[i].value, keys[i + 1].value, f));
}

TransformSample sampleAnimation(const AnimationClip& clip, float playingTime) {
    // The length is shared by all channels, so a channel whose keys end earlier holds its last
    // value until the clip wraps.
    const float t = wrapAnimationTime(playingTime, clip.length(), clip.wrapMode());
    TransformSample sample;
    if (!clip.positionKeys().empty()) sample.position = sampleKeys(clip.positionKeys(), t);
    if (!clip.rotationKeys().empty()) sample.rotation = sampleKeys(clip.rotationKeys(), t);
    if (!clip.scaleKeys().empty()) sample.scale = sampleKeys(clip.scaleKeys(), t);
    return sample;
}

}  // namespace engine
