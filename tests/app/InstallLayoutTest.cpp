/*
 * Checks how the data and content folders are chosen from the executable's path, using a scratch
 * directory tree. A program whose bin folder has share/tarnwick/data beside it gets the installed
 * folders; otherwise the two fallback paths come back unchanged.
 */
#include "app/InstallLayout.h"

#include "common/utility/TempDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using app::InstallLayout;

TEST(InstallLayout, AnInstalledProgramFindsItsDataBesideItselfElseTheBuildTreesFolders) {
    namespace fs = std::filesystem;
    const utility_test::TempDirectory folder;
    const fs::path prefix = folder.path();
    fs::create_directories(prefix / "bin");
    fs::create_directories(prefix / "share/tarnwick/data");
    fs::create_directories(prefix / "lonely/bin");
    const std::string installed = (prefix / "share/tarnwick").string();

    // No executable file is ever created, only folders, so the choice has to rest on the path and
    // the data folder. lonely/bin has no share folder next to it, and the empty path stands for an
    // unknown executable.
    struct Case {
        std::string executable;
        std::string data;
        std::string content;
    } cases[] = {
        {(prefix / "bin/tarnwick").string(), installed + "/data", installed + "/content"},
        {(prefix / "lonely/bin/tarnwick").string(), "/src/data", "/build/content"},
        {"", "/src/data", "/build/content"},
    };
    for (const Case& c : cases) {
        const InstallLayout layout = InstallLayout::forExecutable(c.executable, "/src/data", "/build/content");
        EXPECT_EQ(layout.dataDir, c.data) << c.executable;
        EXPECT_EQ(layout.contentDir, c.content) << c.executable;
    }
}

}  // namespace
