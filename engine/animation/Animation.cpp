/*
 * Keeps an unwrapped clip time, samples the current clip at it and writes the result to the
 * object's local transform. Starting, seeking and advancing all pose the object at once through
 * apply(), which requires playing_ to be set. The second half builds clips from JSON:
 * parseAnimationClip() reports problems through a string, and loadAnimationClip() adds the file
 * lookup and the logging.
 */
#include "engine/animation/Animation.h"

#include "engine/DataFolder.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Transform.h"

#include <boost/describe/enum_from_string.hpp>
#include <nlohmann/json.hpp>

#include <cmath>

namespace engine {

void Animation::addClip(std::shared_ptr<AnimationClip> clip) {
    // playing_ is a plain pointer to a clip owned by this list. Clips are only ever appended, so
    // it stays valid, even when the vector reallocates.
    if (clip) clips_.push_back(std::move(clip));
}

const AnimationClip* Animation::clip(const std::string& name) const {
    for (const auto& c : clips_) {
        // The first clip of a name wins; a later duplicate is reachable by name only if the
        // earlier one is gone.
        if (c->name() == name) return c.get();
    }
    return nullptr;
}

bool Animation::play() {
    if (clips_.empty()) return false;
    playing_ = clips_.front().get();
    time_ = 0.0f;
    apply();
    return true;
}

bool Animation::play(const std::string& name) {
    const AnimationClip* found = clip(name);
    if (found == nullptr) {
        Log::warning("Animation " + name + " not found on " + sceneObject().name());
        return false;
    }
    playing_ = found;
    time_ = 0.0f;
    apply();
    return true;
}

void Animation::stop() {
    // The transform is left alone, so the object keeps the last pose applied.
    playing_ = nullptr;
    time_ = 0.0f;
}

bool Animation::isPlaying(const std::string& name) const { return playing_ != nullptr && playing_->name() == name; }

void Animation::setTime(float seconds) {
    // Negative, NaN and infinite times become 0. A time set while stopped has no lasting effect,
    // because play() rewinds.
    time_ = std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f;
    if (playing_ != nullptr) apply();
}

void Animation::advance(float seconds) {
    if (playing_ == nullptr) return;
    time_ += seconds * speed_;
    // A negative speed runs the clip backwards; on reaching 0 it holds there and still counts as
    // playing.
    if (time_ < 0.0f) time_ = 0.0f;
    apply();
    // The pose comes before the stop because stop() clears the pointer apply() needs. With length
    // 1.0, a step from 0.98 to 1.02 is still posed at 1.02, so the end of the clip is not skipped.
    if (playing_->wrapMode() == WrapMode::Once && time_ >= playing_->length()) stop();
}

void Animation::apply() {
    const TransformSample pose = sampleAnimation(*playing_, time_);
    Transform& t = transform();
    // A channel without a value in the sample leaves that part of the transform as it was.
    if (pose.position) t.setLocalPosition(*pose.position);
    if (pose.rotation) t.setLocalRotation(*pose.rotation);
    if (pose.scale) t.setLocalScale(*pose.scale);
}

void Animation::start() {
    // A clip already started by a caller is not replaced by the default one.
    if (playAutomatically_ && playing_ == nullptr) play();
}

void Animation::update() { advance(engine().time().deltaTime()); }

void Animation::registerFields(FieldList<Animation>& f) {
    // Both fields append to the same list, so whichever valid clip is set first becomes the
    // default for play(). Empty references are skipped.
    f.setter<Asset<AnimationClip>>("clip", [](Animation& a, const Asset<AnimationClip>& clip) {
         if (clip) a.addClip(clip.shared());
     })
        .setter<std::vector<Asset<AnimationClip>>>("clips",
                                                   [](Animation& a, const std::vector<Asset<AnimationClip>>& clips) {
                                                       for (const auto& clip : clips) {
                                                           if (clip) a.addClip(clip.shared());
                                                       }
                                                   })
        .field("playAutomatically", &Animation::playAutomatically_)
        .field("speed", &Animation::speed_);
}

namespace {

using nlohmann::json;

// Accepts exactly four finite numbers with a time of at least 0. The outputs may be written even
// when the result is false, so use them only on success.
bool readKey(const json& entry, float& time, glm::vec3& value) {
    if (!entry.is_array() || entry.size() != 4) return false;
    for (const auto& n : entry) {
        if (!n.is_number() || !std::isfinite(n.get<double>())) return false;
    }
    time = entry[0].get<float>();
    value = {entry[1].get<float>(), entry[2].get<float>(), entry[3].get<float>()};
    return time >= 0.0f;
}

}  // namespace

std::shared_ptr<AnimationClip> parseAnimationClip(const std::string& text, const std::string& name,
                                                  std::string& error) {
    // With exceptions switched off, malformed text yields a discarded value, which the next test
    // catches.
    const json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "not a JSON object";
        return nullptr;
    }
    // Any error below returns null and drops the partly filled clip. All keys are optional: {}
    // gives a clip without keyframes.
    auto clip = std::make_shared<AnimationClip>(name);
    for (const auto& [key, value] : doc.items()) {
        if (key == "wrapMode") {
            WrapMode mode{};
            if (!value.is_string() || !boost::describe::enum_from_string(value.get<std::string>().c_str(), mode)) {
                error = "\"wrapMode\" must be Once, Loop, PingPong or ClampForever";
                return nullptr;
            }
            clip->setWrapMode(mode);
        } else if (key == "position" || key == "rotation" || key == "scale") {
            if (!value.is_array()) {
                error = "\"" + key + "\" must be a list of [time, x, y, z]";
                return nullptr;
            }
            for (const auto& entry : value) {
                float time = 0.0f;
                glm::vec3 v(0.0f);
                if (!readKey(entry, time, v)) {
                    error = "\"" + key + "\" must be a list of [time, x, y, z] with times from 0";
                    return nullptr;
                }
                if (key == "position") clip->addPositionKey(time, v);
                else if (key == "rotation") clip->addRotationKey(time, v);
                else clip->addScaleKey(time, v);
            }
        } else {
            // Unknown keys are refused, so a misspelt "postion" is reported instead of silently
            // losing its keys.
            error = "unknown key \"" + key + "\"";
            return nullptr;
        }
    }
    return clip;
}

std::shared_ptr<AnimationClip> loadAnimationClip(const DataFolder& folder, const std::string& path) {
    std::string text;
    std::string reason;
    // "Animations/Spin" tries Animations/Spin.json first, then the bare path. The first readable
    // file decides: if its content is bad, the other is not tried. The clip is named after path as
    // given, not after the candidate.
    for (const std::string& candidate : {path + ".json", path}) {
        if (!folder.read(candidate, text, reason)) continue;
        std::string error;
        auto clip = parseAnimationClip(text, path, error);
        if (!clip) Log::error("Animation " + candidate + ": " + error);
        return clip;
    }
    Log::error("Missing animation: " + path);
    return nullptr;
}

}  // namespace engine
