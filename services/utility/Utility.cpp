#include "services/utility/Utility.h"

#include "services/utility/BuildInfo.h"

namespace Zanvo::Plugins {

namespace {

std::string& bundleVersion() {
    static std::string version = BuildInfo::version();
    return version;
}

bool& otherAudioPlaying() {
    static bool playing = false;
    return playing;
}

}  // namespace

std::string Utility::GetBundleVersion() { return bundleVersion(); }
void Utility::SetBundleVersion(const std::string& version) { bundleVersion() = version; }

bool Utility::isOtherAudioPlaying() { return otherAudioPlaying(); }
void Utility::setOtherAudioPlaying(bool playing) { otherAudioPlaying() = playing; }

}  // namespace Zanvo::Plugins
