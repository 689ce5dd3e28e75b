#pragma once

#include <string>

namespace Zanvo::Plugins {

// Native device features that have no bridge of their own.
class Utility {
public:
    // The program's version, from the build (BuildInfo). Tests set another one to play an
    // update or a device without a version.
    static std::string GetBundleVersion();
    static void SetBundleVersion(const std::string& version);

    // Whether another application plays audio, so the game keeps its music quiet. The desktop
    // has no such query and answers false; the answer can be set to try the game's side of it.
    static bool isOtherAudioPlaying();
    static void setOtherAudioPlaying(bool playing);
};

}  // namespace Zanvo::Plugins
