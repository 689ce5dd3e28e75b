/*
 * Plays the scene's audio sources through SDL_mixer. Each update compares a source's play and stop
 * counters with those in its Voice, starts or halts sounds to match, then refreshes volume and
 * panning. Long clips stream through the single music slot, owned by one source at a time; other
 * sounds are decoded into cached chunks and play on channels. Channel ends are counted in
 * channelEnds, which lets a voice tell its own sound from a later one on the same channel. The
 * limiter works on the finished mix, on the audio thread.
 */
#include "engine/audio/MixerAudio.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/audio/AudioAssets.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudio.h"
#include "engine/render/Camera.h"
#include "engine/audio/SoundClip.h"
#include "engine/audio/SoundPlacement.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <array>
#include <atomic>
#include <cmath>
#include <unordered_set>

namespace engine {

namespace {

// How often each channel has ended; SDL_mixer reports an end on its audio thread.
std::array<std::atomic<std::uint32_t>, MixerAudio::CHANNELS> channelEnds{};

void channelFinished(int channel) {
    if (channel >= 0 && channel < MixerAudio::CHANNELS) channelEnds[static_cast<std::size_t>(channel)].fetch_add(1);
}

int mixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MixerAudio::HEADROOM * MIX_MAX_VOLUME));
}

// Gain 1 gives 255, full level for SDL_mixer, and 0.5 gives 128.
int panLevel(float gain) { return static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * 255.0f)); }

// A peak limiter on the mixed stream (16-bit samples, any channel count): the gain drops at
// once to hold a sample frame's peak at the limit and recovers over about 80 ms.
struct Limiter {
    int channels = 2;
    // Carried from one buffer to the next, so a recovery is not cut off at a buffer's edge.
    float gain = 1.0f;
    // The share of the missing gain won back per sample frame; at 44100 Hz it is about 0.00028.
    float release = 1.0f;
};
Limiter limiter;

// One gain serves all channels of a frame, which keeps the balance between left and right. A
// 4096-byte buffer of two channels holds 1024 frames.
void limitMix(void* /*unused*/, Uint8* stream, int length) {
    auto* samples = reinterpret_cast<Sint16*>(stream);
    const int frames = length / (2 * limiter.channels);
    constexpr float limit = MixerAudio::LIMIT * 32767.0f;
    for (int f = 0; f < frames; ++f) {
        Sint16* frame = samples + f * limiter.channels;
        int peak = 0;
        for (int c = 0; c < limiter.channels; ++c) peak = std::max(peak, std::abs(static_cast<int>(frame[c])));
        // Recovery comes before the check, so a frame that is still too loud pulls the gain down
        // again before it is applied. A peak of twice the limit gives a gain of 0.5.
        limiter.gain += (1.0f - limiter.gain) * limiter.release;
        if (static_cast<float>(peak) * limiter.gain > limit) limiter.gain = limit / static_cast<float>(peak);
        if (limiter.gain < 1.0f) {
            for (int c = 0; c < limiter.channels; ++c) {
                frame[c] = static_cast<Sint16>(std::lround(static_cast<float>(frame[c]) * limiter.gain));
            }
        }
    }
}

}  // namespace

// Takes no Engine, so DeferredAudio can run it on its opening thread. A failure undoes what was
// started before it, so closeDevice() belongs only after a success.
bool MixerAudio::openDevice(std::string& error, bool& limited) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("the audio system cannot start (") + SDL_GetError() + ")";
        return false;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        error = std::string("no sound device (") + Mix_GetError() + ")";
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(CHANNELS);
    Mix_ChannelFinished(channelFinished);
    int rate = 44100;
    Uint16 format = AUDIO_S16SYS;
    int channels = 2;
    // The device may run with other values than those asked for, and the limiter must count the
    // real channels and rate.
    Mix_QuerySpec(&rate, &format, &channels);
    limited = format == AUDIO_S16SYS && channels > 0;
    if (limited) {
        // Filled in before the hook is set, because the audio thread reads it from then on.
        limiter = Limiter{channels, 1.0f, 1.0f - std::exp(-1.0f / (0.08f * static_cast<float>(rate)))};
        Mix_SetPostMix(limitMix, nullptr);
    }
    return true;
}

// Call only after openDevice() succeeded: the object made here closes the device when it is
// destroyed.
std::unique_ptr<MixerAudio> MixerAudio::adoptDevice(Engine& engine, bool limited) {
    if (!limited) Log::warning("The sound device mixes in a format the limiter does not know; loud moments may clip");
    registerAudioAssets(engine);
    std::unique_ptr<MixerAudio> audio(new MixerAudio());
    Log::info("Sound on " + audio->driverName());
    return audio;
}

std::unique_ptr<MixerAudio> MixerAudio::open(Engine& engine, std::string& error) {
    bool limited = false;
    if (!openDevice(error, limited)) return nullptr;
    return adoptDevice(engine, limited);
}

// Music and channels are halted before their data is freed, since a playing channel reads from its
// chunk, and all of it goes before the device closes.
MixerAudio::~MixerAudio() {
    stopMusic();
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltChannel(-1);
    Mix_ChannelFinished(nullptr);
    for (auto& [key, decoded] : chunks_) {
        if (decoded.chunk != nullptr) Mix_FreeChunk(decoded.chunk);
    }
    closeDevice();
}

// Also called without a MixerAudio, by DeferredAudio for a device no backend took over, so it
// removes the hooks itself.
void MixerAudio::closeDevice() {
    Mix_SetPostMix(nullptr, nullptr);
    Mix_ChannelFinished(nullptr);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string MixerAudio::driverName() const {
    const char* name = SDL_GetCurrentAudioDriver();
    return name != nullptr ? name : "an unknown driver";
}

int MixerAudio::playingChannels() const { return Mix_Playing(-1); }

bool MixerAudio::musicPlaying() const { return music_ != nullptr && Mix_PlayingMusic() != 0; }

// SDL_mixer has a single music stream, so whatever held it is stopped first. After a failure the
// slot is free and unowned, and update() falls back to a decoded chunk.
bool MixerAudio::startMusic(std::uint64_t serial, const SoundClip& clip, bool loop, float volume) {
    stopMusic();
    music_ = Mix_LoadMUS(clip.file().c_str());
    if (music_ == nullptr) return false;
    Mix_VolumeMusic(mixVolume(volume));
    // Music counts plays, so 1 means once, while Mix_PlayChannel counts repeats and takes 0 for
    // once.
    if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0) {
        Mix_FreeMusic(music_);
        music_ = nullptr;
        return false;
    }
    musicOwner_ = serial;
    return true;
}

void MixerAudio::stopMusic() {
    if (music_ == nullptr) return;
    Mix_HaltMusic();
    Mix_FreeMusic(music_);
    music_ = nullptr;
    musicOwner_ = 0;
}

bool MixerAudio::mainSounding(const Voice& voice) const {
    return voice.streamed ? musicPlaying() : sounding(voice.main);
}

Mix_Chunk* MixerAudio::chunkFor(const std::shared_ptr<SoundClip>& clip) {
    if (!clip) return nullptr;
    Decoded& decoded = chunks_[clip.get()];
    // The cache is keyed by address, and a new clip can get the address of a dead one. The weak
    // pointer shows whether the chunk belongs to this very clip; if not, it is replaced.
    if (decoded.chunk != nullptr && decoded.clip.lock() == clip) return decoded.chunk;
    if (decoded.chunk != nullptr) Mix_FreeChunk(decoded.chunk);
    decoded.clip = clip;
    decoded.chunk = Mix_LoadWAV(clip->file().c_str());
    // A failed clip is tried again at its next start, but its path is logged only once.
    if (decoded.chunk == nullptr && reported_.insert(clip->path()).second) {
        Log::error("Sound " + clip->path() + " cannot be decoded (" + Mix_GetError() + "); it stays silent");
    }
    return decoded.chunk;
}

MixerAudio::Channel MixerAudio::start(Mix_Chunk* chunk, bool loop, float volume, const SoundPlacement& placement) {
    Channel channel;
    if (chunk == nullptr) return channel;
    // Channel -1 asks for any free one; when all are busy the sound is dropped, with a single
    // warning for the life of this backend.
    const int number = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (number < 0 || number >= CHANNELS) {
        if (!warnedChannels_) {
            Log::warning(std::string("A sound is dropped: ") + Mix_GetError());
            warnedChannels_ = true;
        }
        return channel;
    }
    Mix_Volume(number, mixVolume(volume));
    channel.number = number;
    // The end of whatever played on the channel before has been counted already.
    channel.finishedMark = channelEnds[static_cast<std::size_t>(number)].load();
    // A channel keeps its panning from the sound before: set it for this one, or clear it.
    channel.left = channel.right = -1;
    // No pan level equals -1, so this call sends the panning even when it matches the previous
    // sound's.
    place(channel, placement);
    return channel;
}

void MixerAudio::place(Channel& channel, const SoundPlacement& placement) {
    const int left = panLevel(placement.left);
    const int right = panLevel(placement.right);
    if (channel.number < 0 || (left == channel.left && right == channel.right)) return;
    Mix_SetPanning(channel.number, static_cast<Uint8>(left), static_cast<Uint8>(right));
    channel.left = left;
    channel.right = right;
}

// With a mark of 4, the sound's end raises the count to 5, and this stays false even when another
// sound now plays on that channel. Asking Mix_Playing would confuse the two.
bool MixerAudio::sounding(const Channel& channel) const {
    return channel.number >= 0 &&
           channelEnds[static_cast<std::size_t>(channel.number)].load() == channel.finishedMark;
}

void MixerAudio::halt(Channel& channel) {
    // The check protects a later sound that has taken over the same channel number.
    if (sounding(channel)) Mix_HaltChannel(channel.number);
    channel.number = -1;
}

void MixerAudio::silence(std::uint64_t serial, Voice& voice) {
    // The owner check keeps one source from stopping music that belongs to another.
    if (voice.streamed && musicOwner_ == serial) stopMusic();
    voice.streamed = false;
    halt(voice.main);
    for (Channel& c : voice.oneShots) halt(c);
    voice.oneShots.clear();
    voice.paused = false;
}

// Runs once per frame. For each source the order is stop, play, end or advance, pause, stopped
// state, volume and panning, then one-shots; voices of vanished sources are cleared at the end.
void MixerAudio::update(Engine& engine) {
    const double seconds = engine.time().unscaledDeltaTime();
    const float master = AudioListener::volume();
    // Sounds are heard from the listener, or from the main camera where a scene sets none.
    const Component* listener = engine.findObjectOfType<AudioListener>();
    if (listener == nullptr) listener = Camera::main();
    std::unordered_set<std::uint64_t> live;
    for (AudioSource* source : engine.findObjectsOfType<AudioSource>()) {
        const std::uint64_t serial = source->serial();
        live.insert(serial);
        Voice& voice = voices_[serial];
        const float volume = source->effectiveVolume() * master;
        const SoundPlacement placement =
            source->spatial() && listener != nullptr
                ? SoundPlacement::at(listener->transform(), source->transform().position(), source->audibleDistance())
                : SoundPlacement{};
        // Stops are handled before plays, so a stop() followed by play() within one frame silences
        // the old sounds and then starts the new one.
        if (voice.stopCount != source->stopCount()) {
            voice.stopCount = source->stopCount();
            silence(serial, voice);
        }
        if (voice.playCount != source->playCount()) {
            voice.playCount = source->playCount();
            if (voice.streamed && musicOwner_ == serial) stopMusic();
            voice.streamed = false;
            halt(voice.main);
            voice.paused = false;
            // The counter only tells that play() was called; a stop() or pause() later in the same
            // frame means nothing starts here.
            if (source->isPlaying()) {
                const SoundClip& clip = *source->clip();
                // While another source owns the music slot, a long clip is decoded whole and
                // played on a channel instead.
                const bool stream = clip.length() >= STREAM_SECONDS && musicOwner_ == 0;
                voice.streamed = stream && startMusic(serial, clip, source->loop(), volume);
                if (!voice.streamed) voice.main = start(chunkFor(source->clip()), source->loop(), volume, placement);
            }
        } else if (source->isPlaying()) {
            if (!mainSounding(voice)) {
                // The sound ended (or could not start); a looping one never ends by itself.
                source->finished();
            } else {
                // Skipped in the frame a sound starts, so the playing time begins at 0 with the
                // sound.
                source->advance(seconds);
            }
        }
        const bool pause = source->state() == AudioSource::State::Paused;
        // voice.paused records what the mixer was last told, so pause and resume are sent only on
        // a change.
        if (pause != voice.paused && mainSounding(voice)) {
            if (voice.streamed) {
                if (pause) Mix_PauseMusic();
                else Mix_ResumeMusic();
            } else if (pause) {
                Mix_Pause(voice.main.number);
            } else {
                Mix_Resume(voice.main.number);
            }
            voice.paused = pause;
        }
        // finished() or advance() may have stopped the source just above without raising
        // stopCount, so the sound is ended here as well.
        if (source->state() == AudioSource::State::Stopped) {
            if (voice.streamed && musicOwner_ == serial) stopMusic();
            voice.streamed = false;
            halt(voice.main);
        }
        if (voice.streamed) {
            Mix_VolumeMusic(mixVolume(volume));
        } else if (sounding(voice.main)) {
            Mix_Volume(voice.main.number, mixVolume(volume));
            place(voice.main, placement);
        }

        // Ended one-shots are dropped first, so that panning and later halts deal only with
        // channels still theirs. Those left follow the source's position, but keep the volume they
        // started with.
        std::erase_if(voice.oneShots, [this](const Channel& c) { return !sounding(c); });
        for (Channel& c : voice.oneShots) place(c, placement);
        // Taking the shots empties the source's queue, so each is started once. stop() clears that
        // queue too, which means shots found here were asked for after the last stop.
        for (const AudioSource::OneShot& shot : source->takeOneShots()) {
            Channel c = start(chunkFor(shot.clip), false, volume * shot.volumeScale, placement);
            if (c.number >= 0) voice.oneShots.push_back(c);
        }
    }
    // A source destroyed or no longer found in the scene cannot report a stop, so its absence from
    // live ends its sounds. Erasing the voice alone would leave a loop playing with nothing to
    // halt it.
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (live.count(it->first) == 0) {
            silence(it->first, it->second);
            it = voices_.erase(it);
        } else {
            ++it;
        }
    }
    // At 60 updates a second this is about every 5 seconds.
    if (++updates_ % 300 == 0) collect();
}

// Frees decoded sounds whose clip nobody holds any more. The cache keeps only weak pointers, so it
// does not prolong a clip's life.
void MixerAudio::collect() {
    for (auto it = chunks_.begin(); it != chunks_.end();) {
        if (it->second.clip.expired()) {
            // Still sounding channels keep their chunk until they end.
            bool inUse = false;
            // Mix_GetChunk still names the last chunk of a channel that has ended, so Mix_Playing
            // has to be asked as well.
            for (int c = 0; c < CHANNELS; ++c) inUse = inUse || (Mix_Playing(c) != 0 && Mix_GetChunk(c) == it->second.chunk);
            if (inUse) {
                ++it;
                continue;
            }
            if (it->second.chunk != nullptr) Mix_FreeChunk(it->second.chunk);
            it = chunks_.erase(it);
        } else {
            ++it;
        }
    }
}

// Opens the device on the calling thread and waits for it. The result is never null: headless runs
// and failed openings get the null backend.
std::unique_ptr<AudioBackend> openAudioBackend(Engine& engine, bool headless) {
    if (!headless) {
        std::string error;
        if (auto mixer = MixerAudio::open(engine, error)) return mixer;
        Log::warning("Playing without sound: " + error);
    }
    return std::make_unique<NullAudio>(engine);
}

}  // namespace engine
