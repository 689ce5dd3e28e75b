#pragma once

#include "services/desktopui/DesktopOverlay.h"

#include "engine/Component.h"

#include <functional>

namespace engine {
class Engine;
}

namespace Zanvo::Plugins::AdColony {

// The desktop video: on the persistent object "AdColonyBridgeReceiver", a full-screen box with a
// countdown in real time (the game may be paused behind it) and a "Close" button.
class AdColonyReceiver : public engine::Component {
public:
    using EndHandler = std::function<void(bool watchedToTheEnd)>;

    static AdColonyReceiver& findOrCreate(engine::Engine& engine);

    void play(float seconds, EndHandler onEnd);
    bool isPlaying() const { return overlay_.isOpen(); }
    const Zanvo::Plugins::DesktopOverlay& overlay() const { return overlay_; }

protected:
    void update() override;
    void onDestroy() override;

private:
    void end(bool watched);

    Zanvo::Plugins::DesktopOverlay overlay_;
    EndHandler onEnd_;
    double endsAt_ = 0.0;
};

}  // namespace Zanvo::Plugins::AdColony
