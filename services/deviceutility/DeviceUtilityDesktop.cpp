/*
 * Answers the device queries from the Linux or similar desktop the game runs on, and shows native
 * popups through a receiver object in the scene. Paths and locale are worked out from environment
 * variables at each call, while the device identifier is made once and read back from the settings
 * store. A popup's callback is wrapped so that it takes a button code, deposited in the
 * Depository, and known to the receiver only by its ticket. When a button is pressed the receiver
 * takes the deposit out by that ticket and calls it, and the wrapper turns the code back into the
 * button's text.
 */
#include "services/deviceutility/DeviceUtilityDesktop.h"

#include "common/plugins/Depository.h"
#include "services/deviceutility/DeviceUtilityReceiver.h"
#include "services/utility/BuildInfo.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SettingsStore.h"
#include "engine/render/Screen.h"

#include <SDL.h>
#include <sys/utsname.h>

#include <any>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>

namespace Zanvo::Common::Plugins::DeviceUtility {

namespace {

constexpr const char* TAG = "[DeviceUtilitySimulated] ";

// getenv gives null for an unset variable, which cannot be made into a std::string; here unset and
// empty both come out as "".
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// $XDG_<kind>_HOME/tarnwick, else ~/<fallback>/tarnwick.
std::string xdgFolder(const char* variable, const char* fallback) {
    std::string base = environment(variable);
    // The XDG convention accepts absolute paths only, so a relative value is treated like an unset
    // one. With HOME=/home/user and no XDG_DATA_HOME the data folder is
    // /home/user/.local/share/tarnwick. Without HOME as well the result is empty, which the facade
    // turns into its exception. The folder is only named here, not created.
    if (base.empty() || base.front() != '/') {
        const std::string home = environment("HOME");
        if (home.empty()) return {};
        base = home + "/" + fallback;
    }
    return base + "/tarnwick";
}

std::string systemLocale() {
    // The order is the POSIX precedence: LC_ALL overrides the category, and LANG is the fallback.
    // An empty variable counts as unset and the search goes on.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const std::string value = environment(name);
        if (!value.empty()) return value;
    }
    return {};
}

std::string randomIdentifier() {
    std::random_device device;
    static constexpr char HEX[] = "0123456789abcdef";
    std::string id;
    // Each digit carries 4 bits, so 32 of them make a 128-bit identifier.
    for (int i = 0; i < 32; ++i) id += HEX[device() % 16];
    return id;
}

}  // namespace

std::string DeviceUtilityDesktop::cultureOfPosixLocale(const std::string& posixLocale) {
    // Cuts off the encoding and the modifier: "de_DE@euro" becomes "de_DE", and "C.UTF-8" becomes
    // "C", which the next line rejects. With neither mark find_first_of gives npos and the whole
    // name is kept.
    std::string name = posixLocale.substr(0, posixLocale.find_first_of(".@"));
    if (name.empty() || name == "C" || name == "POSIX") return {};
    for (char& c : name) {
        if (c == '_') c = '-';
    }
    return name;
}

std::string DeviceUtilityDesktop::filteredLocale(const std::string& cultureName) {
    if (cultureName.empty()) return "en-US";
    // Only the length and the hyphen are checked here. "pt-BR" passes as it is; "zh-Hans-CN" goes
    // on and is reduced to "zh"; "fil-PH" has a three-letter language and ends as "en-US".
    if (cultureName.size() == 5 && cultureName[2] == '-') return cultureName;
    const std::string language = cultureName.substr(0, cultureName.find('-'));
    const bool twoLetters = language.size() == 2 &&
                            std::isalpha(static_cast<unsigned char>(language[0])) &&
                            std::isalpha(static_cast<unsigned char>(language[1]));
    return twoLetters ? language : "en-US";
}

std::string DeviceUtilityDesktop::fourComponentVersion(const std::string& release) {
    std::string version;
    int components = 0;
    std::size_t i = 0;
    while (components < 4) {
        while (i < release.size() && !std::isdigit(static_cast<unsigned char>(release[i]))) ++i;
        std::string number;
        while (i < release.size() && std::isdigit(static_cast<unsigned char>(release[i])) && number.size() < 9) {
            number += release[i++];
        }
        if (number.empty()) number = "0";
        version += (components ? "." : "") + std::to_string(std::stol(number));
        ++components;
    }
    return version;
}

bool DeviceUtilityDesktop::isTabletScreen(int width, int height, float dpi) {
    // Guards the divisions below. The test is on the diagonal in inches: 1920x1080 at 96 dpi is 20
    // by 11.25, about 22.9, a tablet; 480x320 is about 6.0 and falls short of 6.5.
    if (dpi <= 0.0f) return false;
    const float w = static_cast<float>(width) / dpi;
    const float h = static_cast<float>(height) / dpi;
    return std::sqrt(w * w + h * h) >= MINIMUM_INCHES_REQUIRED_FOR_TABLET;
}

void DeviceUtilityDesktop::SetDeviceUtilityDebugEnabled(bool val) { debugEnabled_ = val; }

std::string DeviceUtilityDesktop::GetUserDataPath() { return xdgFolder("XDG_DATA_HOME", ".local/share"); }

std::string DeviceUtilityDesktop::GetCachePath() { return xdgFolder("XDG_CACHE_HOME", ".cache"); }

std::string DeviceUtilityDesktop::GetDeviceIdentifier() {
    engine::SettingsStore& store = engine::SettingsStore::current();
    std::string id = store.getString(DEVICE_IDENTIFIER_KEY, "");
    // The first call stores the new identifier and later calls find it, so it stays the same for
    // as long as the store keeps the key.
    if (id.empty()) {
        id = randomIdentifier();
        store.setString(DEVICE_IDENTIFIER_KEY, id);
    }
    return id;
}

std::string DeviceUtilityDesktop::GetBundleVersion() { return Zanvo::Plugins::BuildInfo::version(); }

std::string DeviceUtilityDesktop::GetBundleIdentifier() { return BUNDLE_IDENTIFIER; }

std::string DeviceUtilityDesktop::GetLocale() { return filteredLocale(cultureOfPosixLocale(systemLocale())); }

std::string DeviceUtilityDesktop::GetUnfilteredLocale() {
    const std::string culture = cultureOfPosixLocale(systemLocale());
    return culture.empty() ? "en-US" : culture;
}

std::string DeviceUtilityDesktop::GetOSVersion() {
    utsname name{};
    if (uname(&name) != 0) return "0.0.0.0";
    return fourComponentVersion(name.release);
}

std::string DeviceUtilityDesktop::GetOSIdentifier() { return "other"; }

std::string DeviceUtilityDesktop::GetBuildIdentifier() { return GetOSIdentifier(); }

void DeviceUtilityDesktop::ShowNativePopup(const std::string& title, const std::string& message,
                                           const std::string& dismissButton,
                                           const std::optional<std::string>& optionalButton1,
                                           const std::optional<std::string>& optionalButton2,
                                           NativePopupCallback onDismissed) {
    engine::Engine* engine = engine::Engine::currentOrNull();
    if (!engine) {
        engine::Log::error(std::string(TAG) + "No game is running to show the popup \"" + title + "\"");
        return;
    }
    DeviceUtilityReceiver& receiver = DeviceUtilityReceiver::findOrCreate(*engine);
    // Checked before the deposit is made: a refused popup would otherwise leave a callback in the
    // Depository under a ticket that no button answers.
    if (receiver.isShowingPopup()) {
        engine::Log::error(std::string(TAG) + "Already showing popup");
        return;
    }
    std::int32_t ticket = 0;
    if (onDismissed) {
        // The type has to be exactly std::function<void(int)>, because the receiver asks for it
        // with any_cast; a bare lambda would not match and the answer would be lost. The button
        // texts are captured by copy since the click comes in a later frame. The callback learns
        // the choice by text alone, so two buttons with equal text cannot be told apart.
        std::function<void(int)> handler = [onDismissed = std::move(onDismissed), dismissButton, optionalButton1,
                                            optionalButton2](int code) {
            if (code == DeviceUtilityReceiver::BUTTON_POSITIVE) {
                onDismissed(optionalButton1.value_or(""));
            } else if (code == DeviceUtilityReceiver::BUTTON_NEUTRAL) {
                onDismissed(optionalButton2.value_or(""));
            } else {
                // Any code other than the two above counts as a dismissal.
                onDismissed(dismissButton);
            }
        };
        ticket = Depository::CheckIn(std::move(handler), this);
    }
    receiver.showPopup(title, message, dismissButton, optionalButton1, optionalButton2, ticket);
}

void DeviceUtilityDesktop::SetDeviceClipBoard(const std::string& text) {
    // SDL reports failure with a non-zero result. The caller is not told; the log warning is the
    // only trace.
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        engine::Log::warning(std::string(TAG) + "Cannot copy to the clipboard: " + SDL_GetError());
    }
}

bool DeviceUtilityDesktop::IsTablet() {
    return isTabletScreen(engine::Screen::width(), engine::Screen::height(), SCREEN_DPI);
}

// Can be empty when the data folder is unknown; unlike GetUserDataPath, the facade passes that on
// without an exception.
std::string DeviceUtilityDesktop::GetAndroidExternalSavePath() { return GetUserDataPath(); }

}  // namespace Zanvo::Common::Plugins::DeviceUtility
