/*
 * Shows one popup at a time and brings the pressed button back to the callback that waits for it.
 * showPopup records a code for each button and the ticket of the callback; update polls the
 * overlay every frame and, on a click, sends "ticket;code" by name as a scene message. The message
 * handler parses that text, takes the callback out of the Depository and calls it with the code.
 * The message is the only link between the two halves, so its format must stay the same on both
 * sides.
 */
#include "services/deviceutility/DeviceUtilityReceiver.h"

#include "common/plugins/Depository.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"

#include <algorithm>
#include <any>
#include <cctype>
#include <functional>
#include <limits>

namespace Zanvo::Common::Plugins::DeviceUtility {

namespace {

constexpr const char* TAG = "[DeviceUtility] ";

// Strips from both ends every character found in strip. Text made up of nothing else gives an
// empty string, which isDecimal then refuses.
std::string trimmed(const std::string& text, const char* strip) {
    const std::size_t begin = text.find_first_not_of(strip);
    if (begin == std::string::npos) return {};
    return text.substr(begin, text.find_last_not_of(strip) - begin + 1);
}

bool isDecimal(const std::string& text) {
    // Taking unsigned char matters: isdigit is undefined for the negative values a plain char can
    // hold.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

// Digits only (checked before); false when the number does not fit.
bool toInt(const std::string& digits, std::int32_t& out) {
    std::int64_t value = 0;
    for (const char c : digits) {
        value = value * 10 + (c - '0');
        // Checked after every digit, so the 64-bit value never gets near its own limit. 2147483647
        // passes; 2147483648 returns false and leaves out untouched.
        if (value > std::numeric_limits<std::int32_t>::max()) return false;
    }
    out = static_cast<std::int32_t>(value);
    return true;
}

}  // namespace

DeviceUtilityReceiver& DeviceUtilityReceiver::findOrCreate(engine::Engine& engine) {
    if (engine::SceneObject* existing = engine.find(CALLBACK_RECEIVER_NAME)) {
        if (DeviceUtilityReceiver* receiver = existing->getComponent<DeviceUtilityReceiver>()) return *receiver;
    }
    engine::SceneObject& object = engine.createObject(CALLBACK_RECEIVER_NAME);
    object.markPersistent();
    return *object.addComponent<DeviceUtilityReceiver>();
}

void DeviceUtilityReceiver::awake() {
    // Has to be registered before update sends the first answer, or the message would find no
    // handler.
    onMessage(DISMISS_MESSAGE, &DeviceUtilityReceiver::alertViewDidDismissWithButtonIndex);
}

void DeviceUtilityReceiver::onDestroy() {
    // Gone unanswered (the game is closing): the waiting callback goes too.
    overlay_.close();
    // The returned deposit is dropped at once, which destroys the callback without calling it.
    Depository::CheckOut(ticket_);
    ticket_ = 0;
}

bool DeviceUtilityReceiver::showPopup(const std::string& title, const std::string& message,
                                      const std::string& dismissButton,
                                      const std::optional<std::string>& optionalButton1,
                                      const std::optional<std::string>& optionalButton2, std::int32_t ticket) {
    if (overlay_.isOpen()) {
        engine::Log::error(std::string(TAG) + "Already showing popup");
        return false;
    }
    std::vector<std::string> buttons{dismissButton};
    // codes_ must grow in step with buttons, as update uses the overlay's button index to look up
    // the code. With both optional buttons the codes are -2, -3, -1; with only the first they are
    // -2, -1.
    codes_ = {BUTTON_NEGATIVE};
    if (optionalButton2) {
        buttons.push_back(*optionalButton2);
        codes_.push_back(BUTTON_NEUTRAL);
    }
    if (optionalButton1) {
        buttons.push_back(*optionalButton1);
        codes_.push_back(BUTTON_POSITIVE);
    }
    ticket_ = ticket;
    overlay_.open(sceneObject(), "Native Popup", {title, message}, buttons);
    return true;
}

void DeviceUtilityReceiver::update() {
    if (!overlay_.isOpen()) return;
    const int pressed = overlay_.pollPressedButton();
    if (pressed < 0) return;
    // For ticket 7 and the positive button this is "7;-1". It is built before the reset below.
    // Closing and clearing come before the send because a handler that opens the next popup sets
    // the overlay and ticket_ anew, and a later reset would wipe them out.
    const std::string answer = std::to_string(ticket_) + PARAMETER_SEPARATOR + std::to_string(codes_[pressed]);
    overlay_.close();
    ticket_ = 0;
    // By name, the way a phone's dialog answers; the handler may open the next popup.
    if (engine::SceneObject* receiver = engine().find(CALLBACK_RECEIVER_NAME)) {
        receiver->sendMessage(DISMISS_MESSAGE, answer);
    } else {
        engine::Log::error(std::string(TAG) + "No \"" + CALLBACK_RECEIVER_NAME + "\" to answer the popup");
    }
}

void DeviceUtilityReceiver::alertViewDidDismissWithButtonIndex(const std::string& argument) {
    const std::size_t separator = argument.find(PARAMETER_SEPARATOR);
    // Exactly one separator is accepted.
    if (separator == std::string::npos || argument.find(PARAMETER_SEPARATOR, separator + 1) != std::string::npos) {
        engine::Log::error(std::string(TAG) + "Malformed dialog callback message");
        return;
    }
    const std::string ticketText = trimmed(argument.substr(0, separator), " \t\r\n");
    // Stripping '-' leaves the bare digits for isDecimal, and the sign is put back in the call at
    // the end: "7;-3" is read as ticket 7 and code 3, and the handler gets -3.
    const std::string codeText = trimmed(argument.substr(separator + 1), " -");
    if (!isDecimal(ticketText) || !isDecimal(codeText)) return;
    std::int32_t ticket = 0, code = 0;
    if (!toInt(ticketText, ticket) || !toInt(codeText, code)) {
        engine::Log::error(std::string(TAG) + "Malformed dialog callback message");
        return;
    }
    std::optional<std::any> deposit = Depository::CheckOut(ticket);
    // A ticket with nothing deposited is ignored without a log line.
    if (!deposit) return;
    // The pointer form of any_cast gives null on another type instead of throwing. The handler
    // lives in the local deposit, so it stays valid while it runs, even if it shows another popup.
    if (auto* handler = std::any_cast<std::function<void(int)>>(&*deposit)) (*handler)(-code);
}

}  // namespace Zanvo::Common::Plugins::DeviceUtility
