#pragma once

#include <string>

namespace Zanvo::Plugins {

// Native device features that have no bridge of their own; on the desktop each does the
// desktop's own thing.
class Utility {
public:
    // Plug-ins are off only inside a development editor; this program is never one.
    static constexpr bool DISABLE_ALL_PLUGINS = false;
    static inline bool disable = DISABLE_ALL_PLUGINS;
    // The program that opens addresses in the desktop's browser, looked up on PATH.
    static constexpr const char* URL_OPENER = "xdg-open";

    // The program's version, from the build (BuildInfo). Tests set another one to play an
    // update or a device without a version.
    static std::string GetBundleVersion();
    static void SetBundleVersion(const std::string& version);

    // Opens an http or https address in the browser and returns whether the opener started. An
    // address that is not one, that begins with '-' or holds control characters is refused with
    // a log line. The address goes to the opener as one argument, as it is, with no shell.
    static bool openUrl(const std::string& url);
    // The same, waiting for the opener to finish: true when it started and exited with 0.
    static bool openUrlAndWait(const std::string& url);
    // Why the address would be refused; empty when it would be opened.
    static std::string urlRefusal(const std::string& url);

    // Whether another application plays audio, so the game keeps its music quiet. The desktop
    // has no such query and answers false; the answer can be set to try the game's side of it.
    static bool isOtherAudioPlaying();
    static void setOtherAudioPlaying(bool playing);

    // A popup with one button over the current scene.
    static void showNativePopup(const std::string& title, const std::string& message,
                                const std::string& cancelButtonTitle);
    // A popup with up to three buttons (empty optional titles leave a button out). When it closes,
    // the message callbackDidCloseFunctionName goes to the object callbackObjectName with the
    // pressed button's index in decimal: 0 cancel, 1 the second button, 2 the third.
    static void showNativePopupWithCallback(const std::string& callbackObjectName,
                                            const std::string& callbackDidCloseFunctionName, const std::string& title,
                                            const std::string& message, const std::string& cancelButtonTitle,
                                            const std::string& optionalButton2, const std::string& optionalButton3);
};

}  // namespace Zanvo::Plugins
