/*
 * Tests sound from the source component down to the bytes a device receives. Most tests run on a
 * backend without a device, which records what it was asked to play, and advance time in fixed
 * frames, so playing positions can be computed exactly. Others read WAV and Ogg headers built in
 * memory, or open the SDL_mixer backend on SDL's dummy and disk drivers. The engine holds a plain
 * pointer to its backend, so a test that attaches a mixer has to attach another backend, or none,
 * before the mixer goes away.
 */
#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/LogCapture.h"
#include "engine/SceneObject.h"
#include "engine/audio/AudioAssets.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/MixerAudio.h"
#include "engine/audio/NullAudio.h"
#include "engine/audio/SoundClip.h"
#include "engine/LogLevel.h"

#include "engine/TempDataFolder.h"

#include "support/SilentWav.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using namespace engine;

// Seconds per frame. The frame that starts a sound leaves its time at 0, so n frames after play()
// give (n - 1) * 0.02 s.
constexpr double FRAME = 0.02;

std::string wav(double seconds, int rate = 8000) { return test_support::silentWav(seconds, rate); }

// An engine on a temporary data folder with the recording backend attached. Members are built in
// the order they are declared, and later ones use earlier ones, so that order has to be kept.
class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_.write("Sounds/blip.wav", wav(0.1));
        folder_.write("Sounds/loop.wav", wav(0.25));
        // The master volume is static and outlives the engine, so it is reset both before and
        // after each test.
        AudioListener::setVolume(1.0f);
    }
    void TearDown() override { AudioListener::setVolume(1.0f); }

    AudioSource& source(const std::string& clip, bool playOnAwake = false) {
        SceneObject& o = engine_.createObject("Speaker");
        auto* s = o.addComponent<AudioSource>();
        // Set after the component has been added, so a test that wants playOnAwake to act switches
        // the object off and on again.
        s->setPlayOnAwake(playOnAwake);
        // A sound that cannot be loaded gives a null clip here, which the missing sound test
        // relies on.
        s->setClip(engine_.resources().load<SoundClip>(clip));
        return *s;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine_.runFrame(FRAME);
    }

    TempDataFolder folder_;
    ComponentRegistry registry_;
    // The int is of no use in itself: its initialiser runs the registration after the registry is
    // built and before the engine receives it.
    int registered_ = (registerAudioComponents(registry_), 0);
    Engine engine_{EngineDef{folder_.path(), 1, &registry_}};
    NullAudio audio_{engine_};
    // The same device attaches the backend once both it and the engine exist.
    int attached_ = (engine_.setAudioBackend(&audio_), 0);
};

TEST_F(AudioSourceTest, PlayRunsForTheClipsLengthThenStops) {
    AudioSource& s = source("Sounds/blip");
    ASSERT_NE(s.clip(), nullptr);
    EXPECT_NEAR(s.clip()->length(), 0.1, 1e-9);
    s.play();
    frames(1);  // the frame that started it
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(s.time(), 0.0);
    frames(4);
    EXPECT_TRUE(s.isPlaying());
    // Five frames have run and the first does not count: 4 * 0.02 = 0.08.
    EXPECT_NEAR(s.time(), 0.08, 1e-6);
    frames(2);
    // Seven frames make 0.12 s, past the clip's 0.1, so the source has stopped by itself and its
    // time is back at 0.
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.time(), 0.0);
    ASSERT_EQ(audio_.played().size(), 1u);
    EXPECT_EQ(audio_.played().front().clip, "Sounds/blip");
    EXPECT_FALSE(audio_.played().front().oneShot);
}

TEST_F(AudioSourceTest, PauseHoldsLoopWrapsStopRewinds) {
    AudioSource& s = source("Sounds/loop");
    s.setLoop(true);
    s.play();
    frames(6);
    // Five counted frames of 0.02 s.
    EXPECT_NEAR(s.time(), 0.1, 1e-6);
    s.pause();
    EXPECT_EQ(s.state(), AudioSource::State::Paused);
    frames(10);
    EXPECT_NEAR(s.time(), 0.1, 1e-6);
    s.play();  // pause and play are not unPause: play starts over
    EXPECT_EQ(s.time(), 0.0);
    s.pause();
    s.unPause();
    frames(21);  // 0.4 s into a 0.25 s loop
    EXPECT_TRUE(s.isPlaying());
    // The first of the 21 frames only starts the sound, the other 20 make 0.4 s, and 0.4 - 0.25 =
    // 0.15.
    EXPECT_NEAR(s.time(), 0.15, 1e-6);
    s.unPause();  // not paused: nothing changes
    EXPECT_TRUE(s.isPlaying());
    s.stop();
    EXPECT_EQ(s.state(), AudioSource::State::Stopped);
    EXPECT_EQ(s.time(), 0.0);
    s.pause();  // a stopped source does not become paused
    EXPECT_EQ(s.state(), AudioSource::State::Stopped);
    s.play();
    s.setClip(nullptr);  // nothing left to play
    EXPECT_EQ(s.state(), AudioSource::State::Stopped);
    // One more frame lets the backend meet a source whose clip is gone.
    frames(1);
}

TEST_F(AudioSourceTest, OneShotsAndVolumesMeetTheMasterVolume) {
    AudioSource& s = source("Sounds/loop");
    const auto blip = engine_.resources().load<SoundClip>("Sounds/blip");
    s.setVolume(0.5f);
    AudioListener::setVolume(0.5f);
    s.playOneShot(blip, 0.5f);
    // A null clip is ignored: the list below still holds one entry.
    s.playOneShot(nullptr);
    frames(1);
    ASSERT_EQ(audio_.played().size(), 1u);
    EXPECT_TRUE(audio_.played().back().oneShot);
    // Source volume, one-shot scale and master volume multiply: 0.5 * 0.5 * 0.5 = 0.125.
    EXPECT_FLOAT_EQ(audio_.played().back().volume, 0.125f);
    EXPECT_FALSE(s.isPlaying());  // a one-shot is no play of the source's own clip

    s.setMute(true);
    s.play();
    frames(1);
    // Muting does not keep the sound from being played; it goes to the backend at volume 0.
    EXPECT_FLOAT_EQ(audio_.played().back().volume, 0.0f);

    AudioListener::setVolume(3.0f);
    // Volumes are held within 0 to 1, for the listener here and for the source below.
    EXPECT_EQ(AudioListener::volume(), 1.0f);
    s.setVolume(-1.0f);
    EXPECT_EQ(s.volume(), 0.0f);
}

TEST_F(AudioSourceTest, DisablingStopsAndEnablingPlaysOnAwake) {
    AudioSource& s = source("Sounds/loop", true);
    s.setLoop(true);
    // playOnAwake acts when the object becomes active, so it is turned off and on to trigger it.
    s.sceneObject().setActive(false);
    s.sceneObject().setActive(true);
    EXPECT_TRUE(s.isPlaying());  // playOnAwake on enable
    s.playOneShot(engine_.resources().load<SoundClip>("Sounds/blip"));
    s.setEnabled(false);
    EXPECT_FALSE(s.isPlaying());
    s.playOneShot(engine_.resources().load<SoundClip>("Sounds/blip"));  // refused while disabled
    frames(1);
    // No frame ran between the play calls and the disabling, so nothing had reached the backend
    // yet and nothing may reach it now.
    EXPECT_TRUE(audio_.played().empty()) << "a stop ends queued one-shots too";
}

TEST_F(AudioSourceTest, MissingSoundIsSilentAndLoggedOnce) {
    LogCapture log;
    AudioSource& s = source("Sounds/nothing");
    EXPECT_EQ(s.clip(), nullptr);
    // Asking again for the same missing sound must not log a second time, which the count at the
    // end checks.
    EXPECT_EQ(engine_.resources().load<SoundClip>("Sounds/nothing"), nullptr);
    s.play();
    frames(1);
    EXPECT_FALSE(s.isPlaying());
    int reports = 0;
    // The comparison adds 1 for a line that names the sound and 0 for any other.
    for (const auto& line : log.lines()) reports += line.text.find("Sounds/nothing") != std::string::npos;
    EXPECT_EQ(reports, 1);
}

TEST_F(AudioSourceTest, SceneFileDeclaresSources) {
    folder_.write("scenes/speakers.json", R"({"objects": [
        {"name": "Music", "components": [{"type": "AudioSource", "fields": {
            "clip": "Sounds/loop", "volume": 0.6, "loop": true, "playOnAwake": true}}]},
        {"name": "Click", "components": [{"type": "AudioSource", "fields": {
            "clip": "Sounds/blip", "playOnAwake": false, "mute": true}}]}
    ]})");
    ASSERT_TRUE(engine_.loadScene("speakers"));
    frames(1);
    // Both sources come from the file alone: no code here calls play(), so Music can only be
    // playing through playOnAwake.
    const AudioSource* music = engine_.find("Music")->getComponent<AudioSource>();
    const AudioSource* click = engine_.find("Click")->getComponent<AudioSource>();
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(music->loop());
    EXPECT_FLOAT_EQ(music->volume(), 0.6f);
    ASSERT_NE(music->clip(), nullptr);
    EXPECT_FALSE(click->isPlaying());
    EXPECT_TRUE(click->mute());
}

TEST(SoundFormatTest, HeadersOfWavAndOggGiveTheLength) {
    SoundFormat f;
    ASSERT_TRUE(readSoundFormat(wav(0.5, 22050), f));
    EXPECT_EQ(f.frequency, 22050);
    EXPECT_EQ(f.channels, 1);
    EXPECT_NEAR(f.length, 0.5, 1e-9);
    // A data chunk cut short plays what is there.
    std::string cut = wav(0.5, 22050);
    // The header at the front survives and still announces the full size, so the length has to
    // come from the bytes present.
    cut.resize(cut.size() / 2);
    ASSERT_TRUE(readSoundFormat(cut, f));
    EXPECT_LT(f.length, 0.5);

    // An Ogg stream: a first page with the Vorbis identification header, a last page whose
    // granule position is the length in samples.
    std::string ogg("OggS\0\x02", 6);
    // Eight bytes of granule position, then twelve for serial number, page number and checksum.
    ogg.append(8, '\0');
    ogg.append(12, '\0');
    ogg.push_back('\x01');  // one segment
    // The segment's size, 30 bytes: the 12 of id below, 4 for the rate and 14 of zeros. It has to
    // change with them.
    ogg.push_back('\x1e');
    // Packet type 1, the word vorbis, a four-byte version and the channel count, here 2.
    std::string id("\x01vorbis\0\0\0\0\x02", 12);
    // Ogg and Vorbis store numbers with the low byte first, so the loop takes off the lowest eight
    // bits each time.
    for (std::uint32_t v = 44100, i = 0; i < 4; ++i, v >>= 8) id.push_back(static_cast<char>(v & 0xff));
    id.append(14, '\0');
    ogg += id;
    std::string last("OggS\0\x04", 6);
    // 88200 samples at 44100 a second make the 2 s expected below.
    for (std::uint64_t v = 88200, i = 0; i < 8; ++i, v >>= 8) last.push_back(static_cast<char>(v & 0xff));
    last.append(13, '\0');
    ogg += last;
    ASSERT_TRUE(readSoundFormat(ogg, f));
    EXPECT_EQ(f.frequency, 44100);
    EXPECT_EQ(f.channels, 2);
    EXPECT_NEAR(f.length, 2.0, 1e-9);

    // Nothing at all, a RIFF header without chunks, a bare Ogg mark and plain text must all be
    // refused.
    for (const std::string& bad : {std::string(), std::string("RIFF....WAVE"), std::string("OggS", 4),
                                  std::string("not a sound at all, just some text")}) {
        EXPECT_FALSE(readSoundFormat(bad, f)) << bad;
    }
}

// Long files are read only in part: every answer stays the one the whole file gives.
TEST(SoundFormatTest, AFileGivesWhatAllItsBytesGive) {
    // Builds a mono Ogg stream with filler bytes between its first and last page and an optional
    // ending after the last, to place that page at a chosen distance from either end of the file.
    auto ogg = [](std::uint64_t granule, std::size_t filler, const std::string& ending) {
        std::string b("OggS\0\x02", 6);
        b.append(20, '\0');
        b += std::string("\x01\x1e\x01vorbis\0\0\0\0\x01", 14);
        b += std::string("\x44\xac\0\0", 4);  // 44100
        b.append(14, '\0');
        b.append(filler, 'x');
        b += std::string("OggS\0\x04", 6);
        for (int i = 0; i < 8; ++i, granule >>= 8) b.push_back(static_cast<char>(granule & 0xff));
        b.append(13, '\0');
        return b + ending;
    };
    std::string longWav = wav(20.0);
    std::string cutWav = longWav.substr(0, longWav.size() / 3);
    // A chunk of notes before the format puts the data beyond the first bytes read.
    std::string annotated = longWav.substr(0, 12) + "LIST" + std::string("\xa0\x86\x01\0", 4) +
                            std::string(100000, 'n') + longWav.substr(12);
    // A 30 s stream followed by 70000 bytes that are no page, so looking only at the very end of
    // the file does not find the last one.
    std::string unended = ogg(44100 * 30, 300000, std::string(70000, 'z'));
    const std::vector<std::pair<const char*, std::string>> files = {
        {"short wav", wav(0.5)},
        {"long wav", longWav},
        {"long wav cut short", cutWav},
        {"wav with notes first", annotated},
        {"long ogg", ogg(44100 * 30, 300000, "")},
        {"ogg whose last page is far from the end", unended},
        {"long text", std::string(200000, 't')},
        {"long riff of no wave", "RIFF....AVI " + std::string(200000, 'a')},
    };
    TempDataFolder folder;
    for (const auto& [name, bytes] : files) {
        folder.write("Sounds/clip", bytes);
        SoundFormat whole, read;
        // The reader given all the bytes sets the answer, and the file reader has to match it, for
        // refused files as well.
        const bool wholeOk = readSoundFormat(bytes, whole);
        EXPECT_EQ(readSoundFileFormat(folder.path() / "Sounds/clip", read), wholeOk) << name;
        // Compared exactly, with no tolerance, since both readers should arrive at the same
        // numbers.
        EXPECT_EQ(read.length, whole.length) << name;
        EXPECT_EQ(read.frequency, whole.frequency) << name;
        EXPECT_EQ(read.channels, whole.channels) << name;
    }
    SoundFormat f;
    ASSERT_TRUE(readSoundFormat(cutWav, f));
    // A third of the 20 s file is about 6.67 s; the tolerance covers the header's share of the
    // bytes.
    EXPECT_NEAR(f.length, 20.0 / 3.0, 0.01) << "the cut file measured by what it holds";
    EXPECT_FALSE(readSoundFileFormat(folder.path() / "Sounds/none", f));
}

TEST_F(AudioSourceTest, NoSoundDeviceFallsBackToTheNullBackendWithAWarning) {
    LogCapture log;
    // The variable is set only while the backend is opened, so later tests do not inherit the
    // driver.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    auto backend = openAudioBackend(engine_, false);
    unsetenv("SDL_AUDIODRIVER");
    EXPECT_NE(dynamic_cast<NullAudio*>(backend.get()), nullptr);
    EXPECT_TRUE(log.contains(LogLevel::Warning, "Playing without sound: "));
    // Headless runs ask for no device at all, and say nothing about it.
    log.clear();
    // The second argument asks for a headless backend: the type is the same as above, but without
    // the warning.
    EXPECT_NE(dynamic_cast<NullAudio*>(openAudioBackend(engine_, true).get()), nullptr);
    EXPECT_EQ(log.count(LogLevel::Warning), 0);
}

// SDL's dummy driver stands in for a sound card, so the device backend runs anywhere.
TEST_F(AudioSourceTest, MixerBackendPlaysPausesAndStopsChannels) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    auto mixer = MixerAudio::open(engine_, error);
    unsetenv("SDL_AUDIODRIVER");
    // A machine without a usable driver skips the rest, as that says nothing about the backend.
    if (!mixer) GTEST_SKIP() << "SDL_mixer cannot open the dummy driver: " << error;
    engine_.setAudioBackend(mixer.get());
    AudioSource& s = source("Sounds/loop");
    s.setLoop(true);
    s.play();
    frames(1);
    EXPECT_EQ(mixer->playingChannels(), 1);
    s.pause();
    frames(1);
    EXPECT_TRUE(s.sceneObject().getComponent<AudioSource>()->state() == AudioSource::State::Paused);
    s.unPause();
    // The device plays in real time: a one-shot far longer than any stall of a busy machine is
    // still playing when it is counted.
    folder_.write("Sounds/long.wav", wav(30.0));
    s.playOneShot(engine_.resources().load<SoundClip>("Sounds/long"));
    frames(1);
    // The loop and the one-shot take a channel each.
    EXPECT_EQ(mixer->playingChannels(), 2);
    s.stop();
    frames(1);
    // Stopping the source ends its one-shot as well as its own clip.
    EXPECT_EQ(mixer->playingChannels(), 0);
    s.play();
    frames(1);
    engine_.destroy(s.sceneObject());
    frames(2);
    EXPECT_EQ(mixer->playingChannels(), 0) << "a destroyed source falls silent";

    // Music is streamed from its file, one piece at a time.
    folder_.write("Music/theme.wav", wav(MixerAudio::STREAM_SECONDS + 1.0));
    AudioSource& theme = source("Music/theme");
    AudioSource& other = source("Music/theme");
    theme.setLoop(true);
    theme.play();
    other.play();
    frames(1);
    EXPECT_TRUE(mixer->musicPlaying());
    // There is one music stream and theme has it, so other takes an ordinary channel although it
    // plays the same clip.
    EXPECT_EQ(mixer->playingChannels(), 1) << "the second piece plays decoded";
    theme.pause();
    frames(1);
    EXPECT_EQ(theme.state(), AudioSource::State::Paused);
    theme.stop();
    other.stop();
    frames(1);
    EXPECT_FALSE(mixer->musicPlaying());
    EXPECT_EQ(mixer->playingChannels(), 0);
    // The mixer is destroyed at the end of this test while the engine lives on, so the engine is
    // given the fixture's backend back first.
    engine_.setAudioBackend(&audio_);
}

// What the sound device was given, read back from SDL's disk driver.
class MixedSoundTest : public AudioSourceTest {
protected:
    // 44100 samples a second for 2 channels at 2 bytes each: 176400.
    static constexpr std::size_t SECOND = 44100u * 2u * 2u;  // bytes: 16-bit stereo

    // Energy is the sum of the squared samples, so it grows with loudness and can be compared
    // between the ears; it is no level in itself.
    struct Ears {
        double left = 0.0;  // energy
        double right = 0.0;
        int fullScale = 0;  // samples at full scale
    };

    // Plays what the scene holds for a second of sound on the disk driver. Empty (and the test
    // skipped) where SDL_mixer cannot open it.
    std::optional<Ears> record() {
        const std::filesystem::path file = folder_.path() / "mix.raw";
        setenv("SDL_AUDIODRIVER", "disk", 1);
        // Names the file that SDL's disk driver writes the mixed sound to. Like the driver's name,
        // it is cleared once the device is open.
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
        std::string error;
        auto mixer = MixerAudio::open(engine_, error);
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
        if (!mixer) return std::nullopt;
        engine_.setAudioBackend(mixer.get());
        // The driver writes as a device would play, a buffer at a time: wait for a second of it,
        // however long the machine takes (the bytes written do not depend on that).
        for (int polls = 0; polls < 3000; ++polls) {
            frames(1);
            std::error_code ec;
            // file_size() with an error code does not throw while the file is not there yet, but
            // returns the largest possible number, which would pass the size test; hence the check
            // of ec. With 10 ms a poll, the loop gives up after at least 30 s.
            if (std::filesystem::file_size(file, ec) >= SECOND && !ec) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // The engine lets go of the backend before it is destroyed, and the device is closed
        // before its file is read.
        engine_.setAudioBackend(nullptr);
        mixer.reset();

        std::ifstream in(file, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_GE(bytes.size(), SECOND);
        Ears ears;
        const auto sample = [&](std::size_t at) {
            // Joins two bytes, low one first, into a signed sample. Without the unsigned casts a
            // low byte of 0x80 or more would be extended with ones and spoil the high byte.
            return static_cast<std::int16_t>(static_cast<unsigned char>(bytes[at]) |
                                             static_cast<unsigned char>(bytes[at + 1]) << 8);
        };
        // Each step is one stereo frame of 4 bytes, left at i and right at i + 2. The bound drops
        // an incomplete last frame and keeps a short file from being read past its end.
        for (std::size_t i = 0; i + 3 < std::min(SECOND, bytes.size()); i += 4) {
            const std::int16_t l = sample(i);
            const std::int16_t r = sample(i + 2);
            // abs() works on int here, so -32768 becomes 32768 and counts as full scale too.
            ears.fullScale += (std::abs(l) >= 32767 ? 1 : 0) + (std::abs(r) >= 32767 ? 1 : 0);
            ears.left += static_cast<double>(l) * l;
            ears.right += static_cast<double>(r) * r;
        }
        return ears;
    }

    AudioSource& tone(double amplitude) {
        // The amplitude is part of the name, so tones of different loudness are different clips,
        // while equal ones share a file.
        folder_.write("Sounds/tone" + std::to_string(amplitude) + ".wav", test_support::toneWav(0.5, amplitude));
        AudioSource& s = source("Sounds/tone" + std::to_string(amplitude));
        // The tone lasts 0.5 s and has to repeat to fill the second that is recorded.
        s.setLoop(true);
        s.play();
        return s;
    }
};

TEST_F(MixedSoundTest, FourFullScaleSoundsAtOnceNeverClip) {
    // Four equal tones started together line up, so their plain sum would reach four times full
    // scale.
    for (int i = 0; i < 4; ++i) tone(1.0);
    const auto ears = record();
    if (!ears) GTEST_SKIP() << "SDL_mixer cannot open the disk driver";
    EXPECT_EQ(ears->fullScale, 0) << "the limiter holds the peaks under full scale";
    // Silence would pass the check above too, so some sound must have come through.
    EXPECT_GT(ears->left, 0.0);
}

TEST_F(MixedSoundTest, APlacedSoundOnTheLeftIsHeardOnTheLeftAndAnUnplacedOneInBothEars) {
    engine_.createObject("Listener").addComponent<AudioListener>();
    AudioSource& placed = tone(0.5);
    placed.setSpatial(true);
    // The listener stays where it was created, without a turn, so this is 8 units to its left and
    // 4 ahead.
    placed.transform().setPosition({-8.0f, 0.0f, 4.0f});
    const auto ears = record();
    if (!ears) GTEST_SKIP() << "SDL_mixer cannot open the disk driver";
    // Ten times the energy is a little over three times the amplitude.
    EXPECT_GT(ears->left, 10.0 * ears->right);

    placed.setSpatial(false);
    const auto centred = record();
    // The driver opened for the first recording, so a failure now is an error and no reason to
    // skip.
    ASSERT_TRUE(centred);
    EXPECT_NEAR(centred->left / centred->right, 1.0, 0.01);
}

}  // namespace
