/*
 * Keeps one platform bridge for the process and forwards the static device calls to it. Each
 * forwarding method starts with bridge(), which makes the desktop bridge when there is none yet,
 * unless setPlatformBridge has marked the platform as having none. A null result from bridge() is
 * an expected case: queries then give their default, actions do nothing, and the two path getters
 * throw. The bridge and its flags sit in a single FacadeState, so replacing the bridge affects the
 * next call made anywhere in the program.
 */
#include "services/deviceutility/DeviceUtility.h"

#include "services/deviceutility/DeviceUtilityDesktop.h"

#include "engine/Log.h"

#include <stdexcept>
#include <utility>

namespace Zanvo::Common::Plugins::DeviceUtility {

namespace {

constexpr const char* TAG = "[DeviceUtility] ";

// unsupported is true only while platformBridge is null: it is what tells "none yet, make one"
// from "none, and do not make one".
struct FacadeState {
    std::unique_ptr<IDeviceUtilityPlatformBridge> platformBridge;
    bool unsupported = false;
    bool reportedMissing = false;
};

// A function-local static is built on first use, so the facade also works when called during the
// static initialisation of another source file.
FacadeState& state() {
    static FacadeState s;
    return s;
}

}  // namespace

// The returned pointer still belongs to the facade. Fetch it for each call instead of storing it,
// since setPlatformBridge destroys the bridge it replaces.
IDeviceUtilityPlatformBridge* DeviceUtility::bridge() {
    FacadeState& s = state();
    if (!s.platformBridge && !s.unsupported) {
        s.platformBridge = std::make_unique<DeviceUtilityDesktop>();
        s.platformBridge->SetDeviceUtilityDebugEnabled(false);
    }
    // Reached only when unsupported is set. The flag limits the error to one log line however many
    // queries follow, until setPlatformBridge clears it.
    if (!s.platformBridge && !s.reportedMissing) {
        s.reportedMissing = true;
        engine::Log::error(std::string(TAG) + "There's no platform bridge for the current platform.");
    }
    return s.platformBridge.get();
}

void DeviceUtility::setPlatformBridge(std::unique_ptr<IDeviceUtilityPlatformBridge> b, bool hasBridge) {
    FacadeState& s = state();
    // The move comes first because the next line tests the stored pointer; b itself is null from
    // here on. A non-null bridge therefore counts as supported even with hasBridge false.
    s.platformBridge = std::move(b);
    s.unsupported = !s.platformBridge && !hasBridge;
    s.reportedMissing = false;
}

bool DeviceUtility::IsSupportedOnPlatform() { return true; }

std::string DeviceUtility::GetUserDataPath() {
    IDeviceUtilityPlatformBridge* b = bridge();
    std::string path = b ? b->GetUserDataPath() : std::string();
    // An empty string stands for both failures, no bridge and a bridge without an answer, so
    // callers receive either a non-empty path or the exception.
    if (path.empty()) throw std::logic_error("Could not get user data path");
    return path;
}

std::string DeviceUtility::GetCachePath() {
    IDeviceUtilityPlatformBridge* b = bridge();
    std::string path = b ? b->GetCachePath() : std::string();
    if (path.empty()) throw std::logic_error("Could not get cache path");
    return path;
}

// Name is used for the facade method and for the bridge method alike, so the two must be spelled
// the same. For example (int, GetBatteryLevel, -1) becomes a method that returns
// b->GetBatteryLevel(), or -1 without a bridge. Default replaces only a missing bridge: an empty
// string or -1 coming from the bridge itself is passed on unchanged.
#define DEVICE_UTILITY_QUERY(Result, Name, Default) \
    Result DeviceUtility::Name() {                  \
        IDeviceUtilityPlatformBridge* b = bridge(); \
        return b ? b->Name() : Default;             \
    }

DEVICE_UTILITY_QUERY(std::string, GetDeviceIdentifier, std::string())
DEVICE_UTILITY_QUERY(std::string, GetBundleVersion, std::string())
DEVICE_UTILITY_QUERY(std::string, GetBundleIdentifier, std::string())
DEVICE_UTILITY_QUERY(std::string, GetLocale, std::string())
DEVICE_UTILITY_QUERY(std::string, GetUnfilteredLocale, std::string())
DEVICE_UTILITY_QUERY(std::string, GetOSVersion, std::string())
DEVICE_UTILITY_QUERY(std::string, GetOSIdentifier, std::string())
DEVICE_UTILITY_QUERY(std::string, GetBuildIdentifier, std::string())
DEVICE_UTILITY_QUERY(int, GetDeviceFreeMemory, 0)
DEVICE_UTILITY_QUERY(int, GetCurrentMemoryUsage, 0)
DEVICE_UTILITY_QUERY(int, GetPeakMemoryUsage, 0)
DEVICE_UTILITY_QUERY(int, GetMemoryUsageLimit, 0)
DEVICE_UTILITY_QUERY(int, GetBatteryLevel, -1)
DEVICE_UTILITY_QUERY(float, GetBatteryTemperature, -1.0f)
DEVICE_UTILITY_QUERY(int, GetFreeDiskSpace, -1)
DEVICE_UTILITY_QUERY(int, GetTotalDiskSpace, -1)
DEVICE_UTILITY_QUERY(int, GetFreeSDCardSpace, -1)
DEVICE_UTILITY_QUERY(int, GetTotalSDCardSpace, -1)
DEVICE_UTILITY_QUERY(bool, hasPhysicalBackButton, false)
DEVICE_UTILITY_QUERY(bool, CanWeSendUserToAppSettings, false)
DEVICE_UTILITY_QUERY(bool, IsTablet, false)
DEVICE_UTILITY_QUERY(std::string, GetAndroidExternalSavePath, std::string())
DEVICE_UTILITY_QUERY(int, GetAndroidApiLevel, -1)
DEVICE_UTILITY_QUERY(int, GetAndroidVersionCode, -1)
DEVICE_UTILITY_QUERY(bool, isKindleDevice, false)
DEVICE_UTILITY_QUERY(int, GetAndroidTopCutout, 0)
DEVICE_UTILITY_QUERY(int, GetAndroidBottomCutout, 0)
DEVICE_UTILITY_QUERY(bool, GetIOSOtherAudioPlaying, false)
DEVICE_UTILITY_QUERY(std::string, GetUserLibraryPathiOS, std::string())
DEVICE_UTILITY_QUERY(std::string, GetUserDocumentsPathiOS, std::string())
DEVICE_UTILITY_QUERY(std::string, GetUserTempPathiOS, std::string())
DEVICE_UTILITY_QUERY(std::string, GetiOSBuildNumber, std::string())

#undef DEVICE_UTILITY_QUERY

void DeviceUtility::SetKeyboardReturnType(int returnKeyType) {
    if (IDeviceUtilityPlatformBridge* b = bridge()) b->SetKeyboardReturnType(returnKeyType);
}

// Without a bridge the popup is skipped and onDismissed is destroyed uncalled, so a caller must
// not count on an answer to carry on.
void DeviceUtility::ShowNativePopup(const std::string& title, const std::string& message,
                                    const std::string& dismissButton, const std::optional<std::string>& optionalButton1,
                                    const std::optional<std::string>& optionalButton2,
                                    NativePopupCallback onDismissed) {
    if (IDeviceUtilityPlatformBridge* b = bridge()) {
        b->ShowNativePopup(title, message, dismissButton, optionalButton1, optionalButton2, std::move(onDismissed));
    }
}

void DeviceUtility::ShowNativePopup(const std::string& title, const std::string& message,
                                    const std::string& dismissButton, const std::optional<std::string>& optionalButton1,
                                    NativePopupCallback onDismissed) {
    // The shorter overloads fill the absent buttons with nullopt, which means no button at all; an
    // empty string would still be a button, with no text.
    ShowNativePopup(title, message, dismissButton, optionalButton1, std::nullopt, std::move(onDismissed));
}

void DeviceUtility::ShowNativePopup(const std::string& title, const std::string& message,
                                    const std::string& dismissButton, NativePopupCallback onDismissed) {
    ShowNativePopup(title, message, dismissButton, std::nullopt, std::nullopt, std::move(onDismissed));
}

void DeviceUtility::SetDeviceClipBoard(const std::string& text) {
    if (IDeviceUtilityPlatformBridge* b = bridge()) b->SetDeviceClipBoard(text);
}

void DeviceUtility::SendUserToAppSettings() {
    if (IDeviceUtilityPlatformBridge* b = bridge()) b->SendUserToAppSettings();
}

void DeviceUtility::MakeIOSNSLog(const std::string& message) {
    if (IDeviceUtilityPlatformBridge* b = bridge()) b->MakeIOSNSLog(message);
}

void DeviceUtility::DismissKeyboard() {
    if (IDeviceUtilityPlatformBridge* b = bridge()) b->DismissKeyboard();
}

}  // namespace Zanvo::Common::Plugins::DeviceUtility
