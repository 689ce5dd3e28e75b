/*
 * Sets out the calls a platform has to answer, so that the facade can work with the desktop bridge
 * or with a replacement in the same way. Apart from the destructor every method is pure virtual,
 * so a new one needs an override in each bridge before that bridge can be created. The facade
 * forwards under the same names, and its own defaults apply only when it holds no bridge; an
 * implementation has to choose its own value for "unknown".
 */
#pragma once

#include "services/deviceutility/NativePopupCallback.h"

#include <optional>
#include <string>

namespace Zanvo::Common::Plugins::DeviceUtility {

// What a platform's device-utility bridge answers; the facade forwards to one of these. The
// figures' units are those of the platform (memory and disk in megabytes, battery in percent).
class IDeviceUtilityPlatformBridge {
public:
    // The facade deletes its bridge through a unique_ptr to this type, which needs a virtual
    // destructor.
    virtual ~IDeviceUtilityPlatformBridge() = default;

    // The facade calls this with false right after making the desktop bridge, but not on a bridge
    // handed to setPlatformBridge.
    virtual void SetDeviceUtilityDebugEnabled(bool val) = 0;
    // Empty when the platform has no answer; the facade turns that into its error.
    virtual std::string GetUserDataPath() = 0;
    // An empty result raises the facade's error here too.
    virtual std::string GetCachePath() = 0;
    virtual std::string GetDeviceIdentifier() = 0;
    virtual std::string GetBundleVersion() = 0;
    virtual std::string GetBundleIdentifier() = 0;
    virtual std::string GetLocale() = 0;
    virtual std::string GetUnfilteredLocale() = 0;
    virtual std::string GetOSVersion() = 0;
    virtual std::string GetOSIdentifier() = 0;
    virtual std::string GetBuildIdentifier() = 0;
    virtual void SetKeyboardReturnType(int returnKeyType) = 0;
    // nullopt leaves a button out. The desktop bridge answers through onDismissed with the text of
    // the pressed button.
    virtual void ShowNativePopup(const std::string& title, const std::string& message,
                                 const std::string& dismissButton, const std::optional<std::string>& optionalButton1,
                                 const std::optional<std::string>& optionalButton2, NativePopupCallback onDismissed) = 0;
    virtual void SetDeviceClipBoard(const std::string& text) = 0;
    virtual int GetDeviceFreeMemory() = 0;
    virtual int GetCurrentMemoryUsage() = 0;
    virtual int GetPeakMemoryUsage() = 0;
    virtual int GetMemoryUsageLimit() = 0;
    // The desktop bridge returns -1 for no reading, here and for the temperature and disk figures,
    // since 0 could be a real value.
    virtual int GetBatteryLevel() = 0;
    virtual float GetBatteryTemperature() = 0;
    virtual int GetFreeDiskSpace() = 0;
    virtual int GetTotalDiskSpace() = 0;
    virtual int GetFreeSDCardSpace() = 0;
    virtual int GetTotalSDCardSpace() = 0;
    virtual bool hasPhysicalBackButton() = 0;
    virtual bool CanWeSendUserToAppSettings() = 0;
    virtual void SendUserToAppSettings() = 0;
    virtual bool IsTablet() = 0;
    virtual std::string GetAndroidExternalSavePath() = 0;
    virtual int GetAndroidApiLevel() = 0;
    virtual int GetAndroidVersionCode() = 0;
    virtual bool isKindleDevice() = 0;
    virtual int GetAndroidTopCutout() = 0;
    virtual int GetAndroidBottomCutout() = 0;
    virtual bool GetIOSOtherAudioPlaying() = 0;
    virtual std::string GetUserLibraryPathiOS() = 0;
    virtual std::string GetUserDocumentsPathiOS() = 0;
    virtual std::string GetUserTempPathiOS() = 0;
    virtual std::string GetiOSBuildNumber() = 0;
    virtual void MakeIOSNSLog(const std::string& message) = 0;
    virtual void DismissKeyboard() = 0;
};

}  // namespace Zanvo::Common::Plugins::DeviceUtility
