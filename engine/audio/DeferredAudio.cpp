#include "engine/audio/DeferredAudio.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/audio/AudioAssets.h"
#include "engine/audio/MixerAudio.h"
#include "engine/audio/NullAudio.h"

namespace engine {

DeferredAudio::DeferredAudio(Engine& engine, DeviceOpening opening) {
    // Scenes load their sounds before the device answers.
    registerAudioAssets(engine);
    if (!opening) opening = MixerAudio::openDevice;
    opener_ = std::thread([this, opening = std::move(opening)] {
        opened_ = opening(error_, limited_);
        answered_.store(true, std::memory_order_release);
    });
}

DeferredAudio::~DeferredAudio() {
    if (opener_.joinable()) opener_.join();
    // A device that answered after the last frame was never played on.
    if (opened_ && !backend_) MixerAudio::closeDevice();
}

void DeferredAudio::takeOver(Engine& engine) {
    opener_.join();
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
