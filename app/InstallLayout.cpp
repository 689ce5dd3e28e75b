/*
 * Picks the data and content folders by testing for an installed share folder relative to the
 * running executable, and falls back to the build's folders.
 */
#include "app/InstallLayout.h"

#include <filesystem>
#include <system_error>

namespace app {

InstallLayout InstallLayout::forExecutable(const std::string& executable, const std::string& buildDataDir,
                                           const std::string& buildContentDir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!executable.empty()) {
        // /usr/bin/tarnwick leads to /usr/share/tarnwick. Only its data folder is tested; content
        // is returned unchecked.
        const fs::path share = fs::path(executable).parent_path().parent_path() / "share" / "tarnwick";
        if (fs::is_directory(share / "data", ec)) return {(share / "data").string(), (share / "content").string()};
    }
    return {buildDataDir, buildContentDir};
}

InstallLayout InstallLayout::find(const std::string& buildDataDir, const std::string& buildContentDir) {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    // An unreadable link becomes an empty path, which forExecutable() answers with the build
    // folders.
    return forExecutable(ec ? std::string() : self.string(), buildDataDir, buildContentDir);
}

}  // namespace app
