#pragma once

#include <string>

namespace app {

// Where the program's data and generated content are. An installed program keeps them beside
// itself, in <prefix>/share/tarnwick/{data,content} for <prefix>/bin/tarnwick, and finds them
// from its own location wherever the prefix is; a program run from its build tree uses the
// source tree's data/ and the build's generated content.
struct InstallLayout {
    std::string dataDir;
    std::string contentDir;

    // The layout for the running executable, else the build tree's folders given.
    static InstallLayout find(const std::string& buildDataDir, const std::string& buildContentDir);
    // The layout for an executable at this path, else the build tree's folders given.
    static InstallLayout forExecutable(const std::string& executable, const std::string& buildDataDir,
                                       const std::string& buildContentDir);
};

}  // namespace app
