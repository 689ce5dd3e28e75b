#pragma once

#include "services/deviceutility/IDeviceUtilityPlatformBridge.h"
#include "services/deviceutility/NativePopupCallback.h"

#include <memory>
#include <optional>
#include <string>

namespace Zanvo::Common::Plugins::DeviceUtility {

// The game's door to the device: paths, identifiers, versions, native popups and device
// figures. The bridge is made on first use (the desktop one here) and kept for the run; without
// a bridge every query gives its fixed default, except the two paths, which raise
// std::logic_error since nothing can be stored without them.
class DeviceUtility {
public:
    static bool IsSupportedOnPlatform();

    static std::string GetUserDataPath();
    static std::string GetCachePath();
    static std::string GetDeviceIdentifier();
    static std::string GetBundleVersion();
    static std::string GetBundleIdentifier();
    static std::string GetLocale();
    static std::string GetUnfilteredLocale();
    static std::string GetOSVersion();
    static std::string GetOSIdentifier();
    static std::string GetBuildIdentifier();
    static void SetKeyboardReturnType(int returnKeyType);
    static void ShowNativePopup(const std::string& title, const std::string& message, const std::string& dismissButton,
                                const std::optional<std::string>& optionalButton1,
                                const std::optional<std::string>& optionalButton2, NativePopupCallback onDismissed);
    static void ShowNativePopup(const std::string& title, const std::string& message, const std::string& dismissButton,
                                const std::optional<std::string>& optionalButton1, NativePopupCallback onDismissed);
    static void ShowNativePopup(const std::string& title, const std::string& message, const std::string& dismissButton,
                                NativePopupCallback onDismissed);
    static void SetDeviceClipBoard(const std::string& text);
    static int GetDeviceFreeMemory();
    static int GetCurrentMemoryUsage();
    static int GetPeakMemoryUsage();
    static int GetMemoryUsageLimit();
    static int GetBatteryLevel();
    static float GetBatteryTemperature();
    static int GetFreeDiskSpace();
    static int GetTotalDiskSpace();
    static int GetFreeSDCardSpace();
    static int GetTotalSDCardSpace();
    static bool hasPhysicalBackButton();
    static bool CanWeSendUserToAppSettings();
    static void SendUserToAppSettings();
    static bool IsTablet();
    static std::string GetAndroidExternalSavePath();
    static int GetAndroidApiLevel();
    static int GetAndroidVersionCode();
    static bool isKindleDevice();
    static int GetAndroidTopCutout();
    static int GetAndroidBottomCutout();
    static bool GetIOSOtherAudioPlaying();
    static std::string GetUserLibraryPathiOS();
    static std::string GetUserDocumentsPathiOS();
    static std::string GetUserTempPathiOS();
    static std::string GetiOSBuildNumber();
    static void MakeIOSNSLog(const std::string& message);
    static void DismissKeyboard();

    // Replaces the bridge (tests; a platform without one). Null with hasBridge false leaves the
    // facade without a bridge, as on a platform it does not support; null with true puts the
    // desktop bridge back on next use.
    static void setPlatformBridge(std::unique_ptr<IDeviceUtilityPlatformBridge> bridge, bool hasBridge = true);

private:
    static IDeviceUtilityPlatformBridge* bridge();
};

}  // namespace Zanvo::Common::Plugins::DeviceUtility
