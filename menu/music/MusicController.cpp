/*
 * Plays one looping track at a time and changes tracks by fading. A request for a different clip
 * only queues it; update lowers the volume to zero, swaps the clips and brings the volume back up.
 * The first instance to awake becomes the singleton and is the one that gets an audio source, so
 * the other methods check for it before touching the source. While other audio plays, no track is
 * started, and that state is read again on resume.
 */
#include "menu/music/MusicController.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundClip.h"
#include "services/utility/Utility.h"

#include <algorithm>
#include <utility>

namespace menu {

namespace {

// One track loaded twice (after its asset was freed between scenes) is still the same track.
bool sameClip(const std::shared_ptr<engine::SoundClip>& a, const std::shared_ptr<engine::SoundClip>& b) {
    return a == b || (a && b && a->path() == b->path());
}

}  // namespace

MusicController* MusicController::musicControllerInstance = nullptr;

MusicController::~MusicController() {
    // A duplicate being destroyed must not unregister the live controller.
    if (musicControllerInstance == this) musicControllerInstance = nullptr;
}

void MusicController::setMusic(std::shared_ptr<engine::SoundClip> audioClip) {
    if (musicControllerInstance) musicControllerInstance->_setMusic(std::move(audioClip));
}

void MusicController::awake() {
    if (musicControllerInstance) {
        engine::Log::error("Duplicate instance of singleton MusicController.");
        return;
    }
    audioSource = sceneObject().addComponent<engine::AudioSource>();
    audioSource->setPlayOnAwake(false);
    audioSource->setLoop(true);
    // This and the audio source have to be in place before the call below, which returns at once
    // for any instance but the registered one and then uses the source.
    musicControllerInstance = this;
    updateIsOtherAudioPlaying();
}

void MusicController::playUnlessOtherAudio() {
    // A track that is already running is left alone, so coming back from a pause does not call
    // play() on it again.
    if (!isOtherAudioPlaying && audioSource && !audioSource->isPlaying()) audioSource->play();
}

void MusicController::updateIsOtherAudioPlaying() {
    if (musicControllerInstance != this) return;
    isOtherAudioPlaying = Zanvo::Plugins::Utility::isOtherAudioPlaying();
    if (isOtherAudioPlaying) {
        audioSource->stop();
    } else {
        playUnlessOtherAudio();
    }
}

void MusicController::_setMusic(std::shared_ptr<engine::SoundClip> audioClip) {
    if (musicControllerInstance != this || !audioClip) return;
    // The first clip has nothing to fade from and starts at once.
    if (!currentClip) {
        currentClip = std::move(audioClip);
        audioSource->setClip(currentClip);
        playUnlessOtherAudio();
    } else if (!sameClip(audioClip, currentClip)) {
        // A newer request replaces one still waiting, so only the last clip asked for during a
        // fade is played.
        nextClip = std::move(audioClip);
    } else {
        // Asked for the track that plays after all (the scene that wanted another was left
        // within the fade): it stays and comes back up.
        nextClip = nullptr;
    }
}

void MusicController::update() {
    if (musicControllerInstance != this) return;
    // Scaling by the frame time makes the fade last equally long at any frame rate.
    const float step = VOLUME_FADE_SPEED * engine().time().deltaTime();
    // The fade depends on volume alone, so it also completes while other audio keeps the source
    // stopped. The new clip is then set but not started, and playUnlessOtherAudio starts it after
    // a later resume.
    if (nextClip) {
        audioSource->setVolume(audioSource->volume() - step);
        if (audioSource->volume() <= 0.0f) {
            currentClip = std::exchange(nextClip, nullptr);
            // The volume is set before play() so that with FADE_IN the new clip begins silent; the
            // branch below then raises it on the following updates.
            audioSource->setVolume(FADE_IN ? 0.0f : 1.0f);
            audioSource->setClip(currentClip);
            if (!isOtherAudioPlaying) audioSource->play();
        }
    } else if (audioSource->volume() < 1.0f) {
        audioSource->setVolume(std::min(audioSource->volume() + step, 1.0f));
    }
}

// Other audio may have started or ended while the application was paused, so the state is read
// again on return.
void MusicController::onApplicationPause(bool paused) {
    if (!paused) updateIsOtherAudioPlaying();
}

}  // namespace menu
