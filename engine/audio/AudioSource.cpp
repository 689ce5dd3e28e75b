/*
 * Keeps the playback state of a source without touching a sound device. Calls such as play() and
 * stop() change the state and raise counters, and a backend compares those counters with the ones
 * it saw last to learn what happened between its updates. The backend then reports back through
 * advance() and finished().
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace engine {

namespace {

std::atomic<std::uint64_t> lastSerial{0};

float clampAudioVolume(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

}  // namespace

// The first serial is 1, which leaves 0 free to mean no source.
AudioSource::AudioSource() : serial_(++lastSerial) {}

void AudioSource::setClip(std::shared_ptr<SoundClip> clip) {
    clip_ = std::move(clip);
    // This keeps the rule that a playing or paused source has a clip, which the mixer relies on
    // when it dereferences it.
    if (!clip_ && state_ != State::Stopped) stop();
}

void AudioSource::setVolume(float volume) { volume_ = clampAudioVolume(volume); }

void AudioSource::play() {
    if (!clip_) {
        state_ = State::Stopped;
        return;
    }
    state_ = State::Playing;
    time_ = 0.0;
    ++playCount_;
}

void AudioSource::pause() {
    if (state_ == State::Playing) state_ = State::Paused;
}

void AudioSource::unPause() {
    if (state_ == State::Paused) state_ = State::Playing;
}

void AudioSource::stop() {
    state_ = State::Stopped;
    time_ = 0.0;
    oneShots_.clear();
    ++stopCount_;
}

void AudioSource::playOneShot(std::shared_ptr<SoundClip> clip, float volumeScale) {
    if (!clip || !isActiveAndEnabled()) return;
    oneShots_.push_back({std::move(clip), clampAudioVolume(volumeScale)});
}

// A looping 2 s clip at 1.5 s moved on by 1 s ends up at 0.5 s. With a length of 0 the time just
// runs on.
void AudioSource::advance(double seconds) {
    if (state_ != State::Playing || !(seconds > 0.0)) return;
    time_ += seconds;
    const double length = clip_ ? clip_->length() : 0.0;
    if (length <= 0.0) return;
    if (loop_) {
        time_ = std::fmod(time_, length);
    } else if (time_ >= length) {
        finished();
    }
}

// Leaves stopCount alone, unlike stop(), so one-shots sound on after the main clip ends.
void AudioSource::finished() {
    if (loop_ && state_ != State::Stopped) return;
    state_ = State::Stopped;
    time_ = 0.0;
}

void AudioSource::onEnable() {
    if (playOnAwake_) play();
}

void AudioSource::onDisable() { stop(); }

void AudioSource::registerFields(FieldList<AudioSource>& f) {
    f.setter<SoundClipAsset>("clip", [](AudioSource& s, const SoundClipAsset& clip) { s.setClip(clip.shared()); })
        .setter<float>("volume", [](AudioSource& s, const float& v) { s.setVolume(v); })
        .field("loop", &AudioSource::loop_)
        .field("mute", &AudioSource::mute_)
        .field("playOnAwake", &AudioSource::playOnAwake_)
        .field("spatial", &AudioSource::spatial_)
        .setter<float>("audibleDistance", [](AudioSource& s, const float& d) {
            s.audibleDistance_ = std::isfinite(d) ? std::max(d, 0.0f) : 0.0f;
        });
}

}  // namespace engine
