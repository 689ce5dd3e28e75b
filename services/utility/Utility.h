#pragma once

#include <string>

namespace Zanvo::Plugins {

// Native device features that have no bridge of their own.
class Utility {
public:
    // The program's version; on desktop the build passes it in through SetBundleVersion.
    static std::string GetBundleVersion();
    static void SetBundleVersion(const std::string& version);

    static constexpr const char* DEFAULT_BUNDLE_VERSION = "0.1.0";
};

}  // namespace Zanvo::Plugins
