#include "engine/audio/DeferredAudio.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/audio/AudioAssets.h"
#include "engine/audio/MixerAudio.h"
#include "engine/audio/NullAudio.h"

#include <SDL.h>

namespace engine {

DeferredAudio::DeferredAudio(Engine& engine, DeviceOpening opening)
    : opening_(opening ? std::move(opening) : DeviceOpening(MixerAudio::openDevice)) {
    // Scenes load their sounds before the device answers.
    registerAudioAssets(engine);
    opener_ = SDL_CreateThread(&DeferredAudio::open, "tarnwick-audio", this);
    // Without a thread the device is opened here, as it was before there were threads for it.
    if (opener_ == nullptr) open(this);
}

int DeferredAudio::open(void* self) {
    auto& audio = *static_cast<DeferredAudio*>(self);
    audio.opened_ = audio.opening_(audio.error_, audio.limited_);
    audio.answered_.store(true, std::memory_order_release);
    return 0;
}

void DeferredAudio::join() {
    if (opener_ == nullptr) return;
    SDL_WaitThread(opener_, nullptr);
    opener_ = nullptr;
}

DeferredAudio::~DeferredAudio() {
    join();
    // A device that answered after the last frame was never played on.
    if (opened_ && !backend_) MixerAudio::closeDevice();
}

void DeferredAudio::takeOver(Engine& engine) {
    join();
    if (opened_) {
        backend_ = MixerAudio::adoptDevice(engine, limited_);
    } else {
        Log::warning("Playing without sound: " + error_);
        backend_ = std::make_unique<NullAudio>(engine);
    }
}

void DeferredAudio::finishOpening(Engine& engine) {
    if (!backend_) takeOver(engine);
}

void DeferredAudio::update(Engine& engine) {
    if (!backend_) {
        if (!answered_.load(std::memory_order_acquire)) return;
        takeOver(engine);
    }
    backend_->update(engine);
}

}  // namespace engine
