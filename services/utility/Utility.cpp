#include "services/utility/Utility.h"

namespace Zanvo::Plugins {

namespace {

std::string& bundleVersion() {
    static std::string version = Utility::DEFAULT_BUNDLE_VERSION;
    return version;
}

}  // namespace

std::string Utility::GetBundleVersion() { return bundleVersion(); }
void Utility::SetBundleVersion(const std::string& version) { bundleVersion() = version; }

}  // namespace Zanvo::Plugins
