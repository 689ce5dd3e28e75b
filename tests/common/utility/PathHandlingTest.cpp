/*
 * Checks path conversion in both directions, with either slash as separator, and the log line for
 * a path that does not exist.
 */
#include "common/utility/LibraryLog.h"
#include "common/utility/PathHandling.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Zanvo::Common::Utility;

TEST(PathHandling, ConvertsBetweenRelativeAndAbsolute) {
    EXPECT_EQ(PathHandling::UnifyDirectorySeparators("a\\b/c"), "a/b/c");
    struct Case {
        const char* file;
        const char* base;
        const char* absolute;
    };
    // In the first row two ".." steps climb from /data/game/assets to /data, then x/y is appended.
    // An absolute file ignores the base.
    for (const Case& c : std::vector<Case>{{"../../x/y", "/data/game/assets", "/data/x/y"},
                                           {"x", "/data", "/data/x"},
                                           {"..\\x", "/data/game", "/data/x"},
                                           {"/abs/x", "/data", "/abs/x"}}) {
        EXPECT_EQ(PathHandling::RelativeToAbsolutePath(c.file, c.base), c.absolute) << c.file;
    }
    EXPECT_EQ(PathHandling::AbsoluteToRelativePath("/data/x/y", "/data/game/assets"), "../../x/y");
    EXPECT_EQ(PathHandling::AbsoluteToRelativePath("/data/game/z", "/data/game"), "z");
}

TEST(PathHandling, OpeningAMissingPathIsLogged) {
    std::vector<std::string> lines;
    // The sink captures the local vector by reference, so the previous sink must be back in place
    // before this test returns.
    auto previous = LibraryLog::SetSink([&](LibraryLog::Level, std::string_view line) { lines.emplace_back(line); });
    PathHandling::OpenPathInExplorer("/no/such/place");
    LibraryLog::SetSink(previous);
    EXPECT_EQ(lines, std::vector<std::string>{"Unable to find path: /no/such/place"});
}
