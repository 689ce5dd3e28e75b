/*
 * Checks the shrinking of pictures with four bytes a pixel into ever smaller levels. One test runs
 * MipChain::below over several sizes and looks at the dimensions and buffer lengths of the levels;
 * the other runs single MipChain::halve steps on bytes few enough to work out by hand.
 */
#include "engine/gl/MipChain.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace {

using engine::MipChain;

// Makes a full-sized buffer with a repeatable byte pattern. The length matters more than the
// values: MipChain::below gets a bare pointer and has to rely on width * height * 4 bytes being
// there.
std::vector<std::uint8_t> picture(int width, int height) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * height) * 4u);
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i * 37u % 256u);
    return pixels;
}

TEST(MipChainTest, LevelsHalveEachSideDownToOnePixel) {
    struct Case {
        int width, height;
        std::vector<std::pair<int, int>> levels;
    };
    // The picture itself is not among its levels, so 1x1 has none. Odd sides round down but never
    // below 1: 5x3 gives 2x1, then 1x1, and 135 gives 67, then 33.
    for (const Case& c : std::vector<Case>{{1, 1, {}},
                                           {2, 2, {{1, 1}}},
                                           {8, 2, {{4, 1}, {2, 1}, {1, 1}}},
                                           {1, 4, {{1, 2}, {1, 1}}},
                                           {5, 3, {{2, 1}, {1, 1}}},
                                           {1920, 1080, {{960, 540}, {480, 270}, {240, 135}, {120, 67}, {60, 33},
                                                         {30, 16}, {15, 8}, {7, 4}, {3, 2}, {1, 1}}}}) {
        const std::vector<std::uint8_t> pixels = picture(c.width, c.height);
        const std::vector<MipChain::Level> levels = MipChain::below(c.width, c.height, pixels.data());
        ASSERT_EQ(levels.size(), c.levels.size()) << c.width << "x" << c.height;
        for (std::size_t i = 0; i < levels.size(); ++i) {
            EXPECT_EQ(levels[i].width, c.levels[i].first) << c.width << "x" << c.height << " level " << i + 1;
            EXPECT_EQ(levels[i].height, c.levels[i].second) << c.width << "x" << c.height << " level " << i + 1;
            EXPECT_EQ(levels[i].pixels.size(), static_cast<std::size_t>(levels[i].width * levels[i].height) * 4u);
        }
    }
}

TEST(MipChainTest, EachPixelIsTheRoundedMeanOfItsBlockPerChannel) {
    // 3x2, bottom row first: the odd third column has no pair and is left out.
    const std::vector<std::uint8_t> wide = {
        0,   10,  255, 0,    1, 20, 255, 255,   99, 99, 99, 99,
        2,   30,  0,   255,  4, 41, 0,   255,   99, 99, 99, 99,
    };
    const MipChain::Level half = MipChain::halve(3, 2, wide.data());
    ASSERT_EQ(half.width, 1);
    ASSERT_EQ(half.height, 1);
    // (0+1+2+4+2)/4, (10+20+30+41+2)/4, (255+255+0+0+2)/4, (0+255+255+255+2)/4: colour and
    // alpha are each averaged as they are, not weighted by one another.
    EXPECT_EQ(half.pixels, (std::vector<std::uint8_t>{2, 25, 128, 191}));

    // A side one pixel long stays one pixel long; the other is halved alone.
    const std::vector<std::uint8_t> column = {0, 0, 0, 0, 3, 3, 3, 3, 200, 200, 200, 200, 255, 255, 255, 255};
    const MipChain::Level narrow = MipChain::halve(1, 4, column.data());
    ASSERT_EQ(narrow.width, 1);
    ASSERT_EQ(narrow.height, 2);
    // Halves round up: the mean of 0 and 3 is 1.5 and gives 2, that of 200 and 255 is 227.5 and
    // gives 228.
    EXPECT_EQ(narrow.pixels, (std::vector<std::uint8_t>{2, 2, 2, 2, 228, 228, 228, 228}));
}

}  // namespace
