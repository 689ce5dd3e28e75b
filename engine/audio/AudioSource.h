#pragma once

#include "engine/Asset.h"
#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/audio/SoundClip.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// A sound source on a scene object. Its state (playing, paused, stopped, the playing time)
// lives here, so it is the same with a sound device and without one; the audio backend plays
// what the state says and tells the source when a sound that does not loop has ended.
// Disabling the source stops it; enabling it plays its clip again when playOnAwake is set.
class AudioSource : public Component {
public:
    enum class State { Stopped, Playing, Paused };

    AudioSource();

    const std::shared_ptr<SoundClip>& clip() const { return clip_; }
    // A new clip plays from the next play(); taking the clip away stops the source.
    void setClip(std::shared_ptr<SoundClip> clip);
    // 0..1, clamped.
    float volume() const { return volume_; }
    void setVolume(float volume);
    bool loop() const { return loop_; }
    void setLoop(bool loop) { loop_ = loop; }
    bool mute() const { return mute_; }
    void setMute(bool mute) { mute_ = mute; }
    bool playOnAwake() const { return playOnAwake_; }
    void setPlayOnAwake(bool play) { playOnAwake_ = play; }
    // A placed source is heard from where its object is, left or right and near or far from
    // the listener; one that is not (music, the screens' sounds) is heard the same everywhere.
    bool spatial() const { return spatial_; }
    void setSpatial(bool spatial) { spatial_ = spatial; }
    // A placed source is silent beyond this distance from the listener.
    float audibleDistance() const { return audibleDistance_; }

    // From the start; nothing without a clip.
    void play();
    void pause();
    void unPause();
    void stop();
    // The clip once over whatever the source plays, at volume × volumeScale; a stop() ends it.
    void playOneShot(std::shared_ptr<SoundClip> clip, float volumeScale = 1.0f);

    State state() const { return state_; }
    bool isPlaying() const { return state_ == State::Playing; }
    // Seconds into the clip.
    double time() const { return time_; }

    // For the audio backends.
    struct OneShot {
        std::shared_ptr<SoundClip> clip;
        float volumeScale = 1.0f;
    };
    // Changes each play(), so a backend knows to start the sound afresh.
    std::uint64_t playCount() const { return playCount_; }
    // Changes each stop(), which also ends one-shots.
    std::uint64_t stopCount() const { return stopCount_; }
    // Unique for the life of the process (an address may be reused).
    std::uint64_t serial() const { return serial_; }
    std::vector<OneShot> takeOneShots() { return std::exchange(oneShots_, {}); }
    // The volume heard, with mute.
    float effectiveVolume() const { return mute_ ? 0.0f : volume_; }
    // Moves the playing time on; a clip that does not loop stops at its end.
    void advance(double seconds);
    // The backend heard the sound end.
    void finished();

    static void registerFields(FieldList<AudioSource>& fields);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    std::shared_ptr<SoundClip> clip_;
    float volume_ = 1.0f;
    bool loop_ = false;
    bool mute_ = false;
    bool playOnAwake_ = true;
    bool spatial_ = false;
    float audibleDistance_ = 250.0f;
    State state_ = State::Stopped;
    double time_ = 0.0;
    std::uint64_t playCount_ = 0;
    std::uint64_t stopCount_ = 0;
    std::uint64_t serial_;
    std::vector<OneShot> oneShots_;
};

}  // namespace engine
