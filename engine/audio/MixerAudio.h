#pragma once

#include "engine/AudioBackend.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

class Engine;
class SoundClip;
struct SoundPlacement;

// Plays the sources' state through SDL2_mixer on the sound device: each playing source has a
// channel, one-shots take free channels, and the master volume scales them all. Clips are
// decoded on first play and kept while a clip object holds them. A long clip (music) is
// streamed from its file instead, one at a time; a second one meanwhile is decoded like any.
//
// The mix keeps headroom: every sound plays at HEADROOM of its volume, and a limiter on the
// mixed stream holds peaks under LIMIT, so sounds piling up never clip. Placed sources (see
// AudioSource::spatial) are panned and attenuated from the listener's point of view.
class MixerAudio : public AudioBackend {
public:
    static constexpr int CHANNELS = 32;
    static constexpr double STREAM_SECONDS = 10.0;
    static constexpr float HEADROOM = 0.7f;
    static constexpr float LIMIT = 0.89f;  // -1 dBFS

    // Null, with the reason, when there is no sound device (or SDL_mixer cannot open it).
    static std::unique_ptr<MixerAudio> open(Engine& engine, std::string& error);
    // open() in two halves, for opening the device off the main thread: openDevice() starts
    // SDL's audio and SDL_mixer on the device (false with the reason; limited tells whether the
    // peak limiter could be put on the mix) and touches nothing of the engine's; adoptDevice()
    // makes the backend of the device it opened, on the engine's thread.
    static bool openDevice(std::string& error, bool& limited);
    static std::unique_ptr<MixerAudio> adoptDevice(Engine& engine, bool limited);
    // Closes a device openDevice() opened that no backend was made of.
    static void closeDevice();
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    void update(Engine& engine) override;

    std::string driverName() const;
    // Channels sounding now, and whether a source's clip is streamed.
    int playingChannels() const;
    bool musicPlaying() const;

private:
    MixerAudio() = default;

    struct Channel {
        int number = -1;
        std::uint32_t finishedMark = 0;  // the channel's end count when it was started
        int left = 255;                  // the panning set on the channel, 255 each when none
        int right = 255;
    };
    struct Voice {
        std::uint64_t playCount = 0;
        std::uint64_t stopCount = 0;
        Channel main;
        bool paused = false;
        bool streamed = false;
        std::vector<Channel> oneShots;
    };
    struct Decoded {
        std::weak_ptr<SoundClip> clip;
        Mix_Chunk* chunk = nullptr;
    };

    Mix_Chunk* chunkFor(const std::shared_ptr<SoundClip>& clip);
    Channel start(Mix_Chunk* chunk, bool loop, float volume, const SoundPlacement& placement);
    void place(Channel& channel, const SoundPlacement& placement);
    bool sounding(const Channel& channel) const;
    void halt(Channel& channel);
    void silence(std::uint64_t serial, Voice& voice);
    bool startMusic(std::uint64_t serial, const SoundClip& clip, bool loop, float volume);
    void stopMusic();
    bool mainSounding(const Voice& voice) const;
    void collect();

    std::unordered_map<std::uint64_t, Voice> voices_;
    std::map<const SoundClip*, Decoded> chunks_;
    std::set<std::string> reported_;
    Mix_Music* music_ = nullptr;
    std::uint64_t musicOwner_ = 0;
    bool warnedChannels_ = false;
    std::uint64_t updates_ = 0;
};

// The audio backend a run gets: the sound device, or (headless, or no device, with a warning
// naming why) the null backend.
std::unique_ptr<AudioBackend> openAudioBackend(Engine& engine, bool headless);

}  // namespace engine
