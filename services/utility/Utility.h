#pragma once

#include <string>

namespace Zanvo::Plugins {

// Native device features that have no bridge of their own.
class Utility {
public:
    // The program's version; on desktop the build passes it in through SetBundleVersion.
    static std::string GetBundleVersion();
    static void SetBundleVersion(const std::string& version);

    // Whether another application plays audio, so the game keeps its music quiet. The desktop
    // has no such query and answers false; the answer can be set to try the game's side of it.
    static bool isOtherAudioPlaying();
    static void setOtherAudioPlaying(bool playing);

    static constexpr const char* DEFAULT_BUNDLE_VERSION = "0.1.0";
};

}  // namespace Zanvo::Plugins
