#pragma once

#include "engine/Component.h"

#include <memory>

namespace engine {
class AudioSource;
class SoundClip;
}  // namespace engine

namespace menu {

// Plays one looping music track across scenes, on the persistent house keeper. A scene asks
// for its track through Music; another track than the one playing waits while the volume falls
// to 0, then starts and the volume rises again (one second each way). The same track goes on
// without a break. While another application plays audio the music stays stopped.
class MusicController : public engine::Component {
public:
    static constexpr float VOLUME_FADE_SPEED = 1.0f;  // volume per second
    static constexpr bool FADE_IN = true;

    ~MusicController() override;

    // The one live controller, or null.
    static MusicController* instance() { return musicControllerInstance; }
    // Does nothing without a controller.
    static void setMusic(std::shared_ptr<engine::SoundClip> audioClip);

    void _setMusic(std::shared_ptr<engine::SoundClip> audioClip);
    // Asks the device whether another application plays audio: stops the music if so,
    // otherwise plays it (it goes on where it is when it already plays).
    void updateIsOtherAudioPlaying();

    const std::shared_ptr<engine::SoundClip>& getCurrentClip() const { return currentClip; }
    const std::shared_ptr<engine::SoundClip>& getNextClip() const { return nextClip; }
    engine::AudioSource* getAudioSource() const { return audioSource; }
    bool getIsOtherAudioPlaying() const { return isOtherAudioPlaying; }

protected:
    void awake() override;
    void update() override;
    void onApplicationPause(bool paused) override;

private:
    void playUnlessOtherAudio();

    static MusicController* musicControllerInstance;

    std::shared_ptr<engine::SoundClip> currentClip;
    std::shared_ptr<engine::SoundClip> nextClip;
    engine::AudioSource* audioSource = nullptr;
    bool isOtherAudioPlaying = false;
};

}  // namespace menu
