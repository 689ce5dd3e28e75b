#pragma once

#include "engine/AudioBackend.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>

struct SDL_Thread;

namespace engine {

class Engine;

// The sound device opened on a thread of its own, so the first frames do not wait for it
// (finding no device can take a tenth of a second). Until it answers the sources are left as
// they are: what was started plays, late, once the device is there, and nothing is lost. Then
// the mixer backend takes over, or, without a device, the null one with a warning naming why.
//
// The opening thread calls SDL's audio start-up, which is not safe beside another thread's
// SDL_InitSubSystem or SDL_QuitSubSystem: make this after the window and the input devices
// are opened, and destroy it before they are closed.
class DeferredAudio : public AudioBackend {
public:
    // Opens the device, off the engine's thread; false with the reason. limited as in
    // MixerAudio::openDevice, which is what runs unless a test puts something before it.
    using DeviceOpening = std::function<bool(std::string& error, bool& limited)>;

    explicit DeferredAudio(Engine& engine, DeviceOpening opening = {});
    ~DeferredAudio() override;
    DeferredAudio(const DeferredAudio&) = delete;
    DeferredAudio& operator=(const DeferredAudio&) = delete;

    void update(Engine& engine) override;

    // Waits for the device's answer and makes the backend that plays from then on.
    void finishOpening(Engine& engine);
    // Null while the device has not answered.
    AudioBackend* playing() const { return backend_.get(); }

private:
    static int open(void* self);
    void join();
    void takeOver(Engine& engine);

    // An SDL thread rather than a std::thread: SDL frees what it keeps for a thread of its own
    // when the thread ends.
    SDL_Thread* opener_ = nullptr;
    DeviceOpening opening_;
    std::atomic<bool> answered_{false};
    bool opened_ = false;
    bool limited_ = false;
    std::string error_;
    std::unique_ptr<AudioBackend> backend_;
};

}  // namespace engine
