/*
 * Pins down which layout type a screen size resolves to and what is logged on the way. Exact sizes
 * are matched first, then screens no larger than the 480 by 320 reference; the rest go to the type
 * with the nearest aspect ratio. The log tests show which of these routes was taken.
 */
#include "menu/gui/Globals.h"

#include "engine/LogCapture.h"

#include <gtest/gtest.h>

namespace {

using gui::Globals;
using gui::ScreenType;

struct ScreenCase {
    int width;
    int height;
    ScreenType expected;
};

// 1280 by 1024 is 1.25, nearest to 4:3, and 2560 by 1080 is 2.37, nearest to 18.5:9. At 481 by 320
// the small-screen rule no longer applies and the aspect decides.
TEST(ScreenType, ResolvesEveryShape) {
    const ScreenCase cases[] = {
        // exact sizes, tested before any rule
        {960, 640, ScreenType::IPhone640x960}, {1024, 768, ScreenType::IPad768x1024},
        {1136, 640, ScreenType::IPhone640x1136}, {2048, 1536, ScreenType::IPad768x1024},
        // the reference screen and smaller
        {480, 320, ScreenType::IPhone320x480}, {320, 240, ScreenType::IPhone320x480},
        {400, 320, ScreenType::IPhone320x480},
        // by aspect: 4:3, 16:10, 16:9, 18.5:9, 21:9, portrait-ish and one pixel over the reference
        {800, 600, ScreenType::IPad768x1024}, {2560, 1600, ScreenType::IPhone640x960},
        {1920, 1080, ScreenType::IPhone640x1136}, {1280, 720, ScreenType::IPhone640x1136},
        {2960, 1440, ScreenType::SamsungGalaxyS9}, {2560, 1080, ScreenType::SamsungGalaxyS9},
        {1366, 768, ScreenType::IPhone640x1136}, {1280, 1024, ScreenType::IPad768x1024},
        {481, 320, ScreenType::IPhone640x960}, {1440, 960, ScreenType::IPhone640x960},
        {600, 800, ScreenType::IPad768x1024}};
    engine::LogCapture quiet;
    for (const ScreenCase& c : cases) {
        EXPECT_EQ(Globals::resolveScreenType(c.width, c.height), c.expected) << c.width << "x" << c.height;
    }
}

// The aspect is 1.6, and each distance is taken from a type's own ratio: 1.6 - 1.5 = 0.1 is the
// smallest, ahead of 1136 / 640 - 1.6 = 0.175.
TEST(ScreenType, LogsDistancesThenResult) {
    engine::LogCapture log;
    Globals::resolveScreenType(2560, 1600);
    const auto lines = log.lines();
    // Stops the test before the indexing below if a line is absent.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text,
              "iPadDelta 0.2666667  iPhoneDelta 0.1  iPhone5Delta 0.175  samsungGalaxyS9Delta 0.4555556  "
              "thisAspect 1.6");
    EXPECT_EQ(lines[1].text, "screenType resolved to IPhone640x960");
}

TEST(ScreenType, ExactSizesSkipTheDistanceLine) {
    engine::LogCapture log;
    Globals::resolveScreenType(1136, 640);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].text, "screenType resolved to IPhone640x1136");
}

}  // namespace
