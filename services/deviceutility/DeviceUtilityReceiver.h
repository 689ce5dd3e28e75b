#pragma once

#include "services/desktopui/DesktopOverlay.h"

#include "engine/Component.h"

#include <cstdint>
#include <optional>
#include <string>

namespace engine {
class Engine;
}

namespace Zanvo::Common::Plugins::DeviceUtility {

// The device utility's answers arrive here, on the persistent object "DeviceUtility Receiver",
// as the message "callback_alertViewDidDismissWithButtonIndex" with "ticket;buttonCode". On the
// desktop it also draws the popup over the current scene and, when a button is clicked, sends
// that message to itself by name, as a phone's dialog would.
class DeviceUtilityReceiver : public engine::Component {
public:
    static constexpr const char* CALLBACK_RECEIVER_NAME = "DeviceUtility Receiver";
    static constexpr const char* DISMISS_MESSAGE = "callback_alertViewDidDismissWithButtonIndex";
    static constexpr char PARAMETER_SEPARATOR = ';';
    static constexpr int BUTTON_POSITIVE = -1;
    static constexpr int BUTTON_NEGATIVE = -2;
    static constexpr int BUTTON_NEUTRAL = -3;

    // The receiver of the engine, made (persistent) on first use.
    static DeviceUtilityReceiver& findOrCreate(engine::Engine& engine);

    // False (with the log error "Already showing popup") while one shows.
    bool showPopup(const std::string& title, const std::string& message, const std::string& dismissButton,
                   const std::optional<std::string>& optionalButton1, const std::optional<std::string>& optionalButton2,
                   std::int32_t ticket);
    bool isShowingPopup() const { return overlay_.isOpen(); }
    const Zanvo::Plugins::DesktopOverlay& overlay() const { return overlay_; }

    void alertViewDidDismissWithButtonIndex(const std::string& argument);

protected:
    void awake() override;
    void update() override;
    void onDestroy() override;

private:
    Zanvo::Plugins::DesktopOverlay overlay_;
    // Button code per overlay button, in the order drawn.
    std::vector<int> codes_;
    std::int32_t ticket_ = 0;
};

}  // namespace Zanvo::Common::Plugins::DeviceUtility
