#pragma once

#include <string>

namespace Zanvo::Plugins {

// What the build knows of itself. Every version the game shows or reports comes from here, so
// the options menu, the welcome message and the analytics never disagree.
class BuildInfo {
public:
    // The project's version as the build configured it; never empty.
    static const std::string& version();
};

}  // namespace Zanvo::Plugins
