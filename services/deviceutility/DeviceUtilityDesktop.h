#pragma once

#include "services/deviceutility/IDeviceUtilityPlatformBridge.h"

namespace Zanvo::Common::Plugins::DeviceUtility {

// The desktop's device utility: answers from the machine the game runs on (version from the
// build, operating system from uname, locale from the environment, the screen, a device id kept
// in the settings store) and draws the native popup over the current scene.
class DeviceUtilityDesktop : public IDeviceUtilityPlatformBridge {
public:
    static constexpr const char* BUNDLE_IDENTIFIER = "com.zanvo.volisksimulated";
    static constexpr const char* DEVICE_IDENTIFIER_KEY = "deviceutility.deviceidentifier";
    static constexpr float MINIMUM_INCHES_REQUIRED_FOR_TABLET = 6.5f;
    // Desktop screens report no size of their own to the game; this is the common default.
    static constexpr float SCREEN_DPI = 96.0f;
    static constexpr int SIMULATED_ANDROID_API_LEVEL = 8;
    static constexpr int SIMULATED_ANDROID_BUNDLE_VERSION_CODE = 1;

    // Culture name ("en-GB") of a POSIX locale ("en_GB.UTF-8"); "" for C, POSIX or nothing.
    static std::string cultureOfPosixLocale(const std::string& posixLocale);
    // The filtered form: a five-character culture name as it is, else its two-letter language,
    // else "en-US".
    static std::string filteredLocale(const std::string& cultureName);
    // Four numeric components from a kernel release ("6.1.0-18-amd64" gives "6.1.0.18").
    static std::string fourComponentVersion(const std::string& release);
    static bool isTabletScreen(int width, int height, float dpi);

    void SetDeviceUtilityDebugEnabled(bool val) override;
    std::string GetUserDataPath() override;
    std::string GetCachePath() override;
    std::string GetDeviceIdentifier() override;
    std::string GetBundleVersion() override;
    std::string GetBundleIdentifier() override;
    std::string GetLocale() override;
    std::string GetUnfilteredLocale() override;
    std::string GetOSVersion() override;
    std::string GetOSIdentifier() override;
    std::string GetBuildIdentifier() override;
    void SetKeyboardReturnType(int) override {}
    void ShowNativePopup(const std::string& title, const std::string& message, const std::string& dismissButton,
                         const std::optional<std::string>& optionalButton1,
                         const std::optional<std::string>& optionalButton2, NativePopupCallback onDismissed) override;
    void SetDeviceClipBoard(const std::string& text) override;
    int GetDeviceFreeMemory() override { return 0; }
    int GetCurrentMemoryUsage() override { return 0; }
    int GetPeakMemoryUsage() override { return 0; }
    int GetMemoryUsageLimit() override { return 0; }
    int GetBatteryLevel() override { return -1; }
    float GetBatteryTemperature() override { return -1.0f; }
    int GetFreeDiskSpace() override { return -1; }
    int GetTotalDiskSpace() override { return -1; }
    int GetFreeSDCardSpace() override { return -1; }
    int GetTotalSDCardSpace() override { return -1; }
    // The Escape key stands in for it.
    bool hasPhysicalBackButton() override { return true; }
    bool CanWeSendUserToAppSettings() override { return false; }
    void SendUserToAppSettings() override {}
    bool IsTablet() override;
    std::string GetAndroidExternalSavePath() override;
    int GetAndroidApiLevel() override { return SIMULATED_ANDROID_API_LEVEL; }
    int GetAndroidVersionCode() override { return SIMULATED_ANDROID_BUNDLE_VERSION_CODE; }
    bool isKindleDevice() override { return false; }
    int GetAndroidTopCutout() override { return 0; }
    int GetAndroidBottomCutout() override { return 0; }
    bool GetIOSOtherAudioPlaying() override { return false; }
    std::string GetUserLibraryPathiOS() override { return {}; }
    std::string GetUserDocumentsPathiOS() override { return {}; }
    std::string GetUserTempPathiOS() override { return {}; }
    std::string GetiOSBuildNumber() override { return {}; }
    void MakeIOSNSLog(const std::string&) override {}
    void DismissKeyboard() override {}

private:
    bool debugEnabled_ = false;
};

}  // namespace Zanvo::Common::Plugins::DeviceUtility
