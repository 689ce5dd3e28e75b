/*
 * Checks how a DeferredAudio backend behaves while its sound device is still being opened and
 * after it has answered. Sources start playing through the engine first, then the test fulfils a
 * promise that the opening waits on, and finishOpening settles which backend plays: the mixer if
 * the device opened, the null one if not. The last test gives no such signal and lets the
 * destructor meet the opening alone. In the held tests the promise must be set before
 * finishOpening, since the opening returns only after that.
 */
#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/LogCapture.h"
#include "engine/LogLevel.h"
#include "engine/SceneObject.h"
#include "engine/TempDataFolder.h"
#include "engine/audio/AudioAssets.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/DeferredAudio.h"
#include "engine/audio/MixerAudio.h"
#include "engine/audio/NullAudio.h"
#include "engine/audio/SoundClip.h"

#include "support/SilentWav.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <future>
#include <string>

namespace {

using namespace engine;

// Seconds per frame, so sound lengths convert to frames: the 0.1 s blip spans five.
constexpr double FRAME = 0.02;

class DeferredAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_.write("Sounds/loop.wav", test_support::silentWav(0.25, 8000));
        // Long enough to be still sounding when the mixer's channels are counted.
        folder_.write("Sounds/long.wav", test_support::silentWav(30.0, 8000));
        folder_.write("Sounds/blip.wav", test_support::silentWav(0.1, 8000));
        AudioListener::setVolume(1.0f);
    }

    // Play-on-awake is switched off so that a sound starts only when the test calls for it. Clips
    // are named without the .wav ending they have on disk.
    AudioSource& source(const std::string& clip) {
        SceneObject& o = engine_.createObject("Speaker");
        auto* s = o.addComponent<AudioSource>();
        s->setPlayOnAwake(false);
        s->setClip(engine_.resources().load<SoundClip>(clip));
        return *s;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine_.runFrame(FRAME);
    }
    // A device opening that waits for the test to let it answer.
    DeferredAudio::DeviceOpening heldUntil(std::shared_future<void> go, DeferredAudio::DeviceOpening opening) {
        // Captured by value because the returned callable outlives this call's parameters; a
        // shared_future, unlike a plain future, can be copied along with it.
        return [go, opening](std::string& error, bool& limited) {
            go.wait();
            return opening(error, limited);
        };
    }

    TempDataFolder folder_;
    ComponentRegistry registry_;
    // Members are initialised in declaration order, so this runs the registration before engine_
    // is built from the registry; the comma expression merely yields 0. Moving it below engine_
    // would hand over an unfilled registry.
    int registered_ = (registerAudioComponents(registry_), 0);
    Engine engine_{EngineDef{folder_.path(), 1, &registry_}};
};

// SDL's dummy driver stands in for a sound card.
TEST_F(DeferredAudioTest, SoundsStartedBeforeTheDeviceAnswersPlayOnceItDoes) {
    // Set before the backend exists and cleared only after finishOpening, so the driver choice
    // holds whenever the opening runs.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::promise<void> go;
    DeferredAudio audio(engine_, heldUntil(go.get_future().share(), MixerAudio::openDevice));
    engine_.setAudioBackend(&audio);
    // The clips load while the device has not answered.
    AudioSource& music = source("Sounds/loop");
    music.setLoop(true);
    music.play();
    AudioSource& effects = source("Sounds/blip");
    effects.playOneShot(engine_.resources().load<SoundClip>("Sounds/long"));
    frames(3);
    EXPECT_EQ(audio.playing(), nullptr);
    EXPECT_TRUE(music.isPlaying());

    go.set_value();
    audio.finishOpening(engine_);
    unsetenv("SDL_AUDIODRIVER");
    auto* mixer = dynamic_cast<MixerAudio*>(audio.playing());
    if (mixer == nullptr) {
        engine_.setAudioBackend(nullptr);
        GTEST_SKIP() << "SDL_mixer cannot open the dummy driver";
    }
    frames(1);
    EXPECT_EQ(mixer->playingChannels(), 2) << "the looping sound and the one-shot, neither lost";
    EXPECT_TRUE(music.isPlaying());
    // The backend is a local and goes before the fixture's engine_, which must not keep a pointer
    // to it.
    engine_.setAudioBackend(nullptr);
}

TEST_F(DeferredAudioTest, WithoutADeviceTheNullBackendTakesOverWithAWarningAndTheSoundsRunOn) {
    LogCapture log;
    std::promise<void> go;
    DeferredAudio audio(engine_, heldUntil(go.get_future().share(), [](std::string& error, bool&) {
                            error = "no sound device (none here)";
                            return false;
                        }));
    engine_.setAudioBackend(&audio);
    AudioSource& blip = source("Sounds/blip");
    blip.play();
    frames(2);
    // A failure is not known until the promise is set, so nothing may be reported yet.
    EXPECT_EQ(log.count(LogLevel::Warning), 0);

    go.set_value();
    audio.finishOpening(engine_);
    EXPECT_TRUE(log.contains(LogLevel::Warning, "Playing without sound: no sound device (none here)"));
    auto* null = dynamic_cast<NullAudio*>(audio.playing());
    ASSERT_NE(null, nullptr);
    frames(1);
    ASSERT_EQ(null->played().size(), 1u);
    EXPECT_EQ(null->played().front().clip, "Sounds/blip");
    // A tenth of a second later, in frames, the sound has ended as it would have anywhere.
    frames(7);
    // Eight frames since the takeover make 0.16 s, past the clip's 0.1 s.
    EXPECT_FALSE(blip.isPlaying());
    engine_.setAudioBackend(nullptr);
}

TEST_F(DeferredAudioTest, ADeviceThatAnswersAfterTheLastFrameIsClosed) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Declared outside the inner block because the opening writes it by reference and it is read
    // after the backend has been destroyed.
    bool opened = false;
    {
        DeferredAudio audio(engine_, [&opened](std::string& error, bool& limited) {
            opened = MixerAudio::openDevice(error, limited);
            return opened;
        });
    }
    unsetenv("SDL_AUDIODRIVER");
    if (!opened) GTEST_SKIP() << "SDL_mixer cannot open the dummy driver";
    // A zero mask means SDL's audio subsystem is shut down again, though finishOpening was never
    // called.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

}  // namespace
