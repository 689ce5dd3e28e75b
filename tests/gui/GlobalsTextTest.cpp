/*
 * Checks the text, array and motion helpers of Globals, plus its layer mask constants. The helpers
 * are static and take plain values, so no scene or screen is set up. Most tests walk a table of
 * inputs and expected results. Where a helper reports bad input through the log, a LogCapture is
 * alive around the call to catch the message.
 */
#include "menu/gui/Globals.h"

#include "engine/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using gui::Globals;
using gui::ScreenType;

// An exact half goes to the even neighbour: 12.5 becomes 12, 13.5 becomes 14, 0.5 becomes 0 and
// 1.5 becomes 2. A progress of 0.999 already reads 100%.
TEST(LevelbarText, RoundsHalvesToEven) {
    struct Case {
        int level;
        float progress;
        const char* expected;
    };
    const Case cases[] = {
        {7, 0.43f, "LEVEL 7 (43%)"},   {3, 0.125f, "LEVEL 3 (12%)"}, {3, 0.135f, "LEVEL 3 (14%)"},
        {1, 0.0f, "LEVEL 1 (0%)"},     {12, 1.0f, "LEVEL 12 (100%)"}, {2, 0.005f, "LEVEL 2 (0%)"},
        {2, 0.015f, "LEVEL 2 (2%)"},   {4, 0.999f, "LEVEL 4 (100%)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Globals::getLevelbarText(c.level, c.progress), c.expected) << c.progress;
    }
}

TEST(IntArrays, ParseJoinAndRefuse) {
    EXPECT_EQ(Globals::parseIntArray("1,2,-3, 4 ", ","), (std::vector<std::int32_t>{1, 2, -3, 4}));
    // The second argument is a set of separator characters, not one separator string.
    EXPECT_EQ(Globals::parseIntArray("5;6", ";,"), (std::vector<std::int32_t>{5, 6}));
    // The smallest value is written as a subtraction because 2147483648 does not fit an int.
    EXPECT_EQ(Globals::parseIntArray("2147483647|-2147483648", "|"),
              (std::vector<std::int32_t>{2147483647, -2147483647 - 1}));
    EXPECT_EQ(Globals::intArrayToString({1, -2, 30}, ", "), "1, -2, 30");
    EXPECT_EQ(Globals::intArrayToString({}, ","), "");

    // One bad piece discards the whole list, so "1,,2" gives nothing rather than 1 and 2. Empty
    // pieces, a trailing separator and 2147483648, one above the 32-bit maximum, all count as bad.
    for (const char* bad : {"1,,2", "", "1,x", "2147483648", "1.5", "1,2,"}) {
        // A new capture per input, so an earlier message cannot satisfy the check.
        engine::LogCapture log;
        EXPECT_TRUE(Globals::parseIntArray(bad, ",").empty()) << bad;
        EXPECT_TRUE(log.contains(engine::LogLevel::Error, std::string("Failed to pase int array from string: ") + bad))
            << bad;
    }
}

// A limit past the end returns everything; zero or a negative limit returns an empty array.
TEST(TruncateArray, KeepsAtMostMaxLength) {
    const std::vector<std::int32_t> ints{1, 2, 3};
    EXPECT_EQ(Globals::truncateArray(ints, 3), ints);
    EXPECT_EQ(Globals::truncateArray(ints, 5), ints);
    EXPECT_EQ(Globals::truncateArray(ints, 2), (std::vector<std::int32_t>{1, 2}));
    EXPECT_TRUE(Globals::truncateArray(ints, 0).empty());
    EXPECT_TRUE(Globals::truncateArray(ints, -1).empty());
    const std::vector<std::string> words{"a", "b", "c"};
    EXPECT_EQ(Globals::truncateArray(words, 1), (std::vector<std::string>{"a"}));
    EXPECT_EQ(Globals::truncateArray(words, 3), words);
}

// The break takes the place of a space. "the quick" has 9 characters and " brown" would make it
// 15, over the limit of 10, so the break falls between them.
TEST(WrapString, BreaksBeforeWordsThatOverflow) {
    struct Case {
        const char* text;
        int count;
        const char* expected;
    };
    const Case cases[] = {
        {"short", 10, "short"},
        {"exactly ten", 11, "exactly ten"},
        {"the quick brown fox", 10, "the quick\nbrown fox"},
        {"a bb ccc dddd", 4, "a bb\nccc\ndddd"},
        // a word longer than the line still gets its own line
        {"tiny enormousword end", 5, "tiny\nenormousword\nend"},
        // double spaces keep an empty word, which counts as a space
        {"ab  cd ef", 5, "ab  cd\nef"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Globals::wrapString(c.text, c.count), c.expected) << c.text;
    }
}

// Both follow v * v / (2 * x): 100 / (2 * 5) = 10 and 100 / (2 * 10) = 5. A zero divisor yields
// infinity and a warning.
TEST(Deceleration, FormulasAndZeroDivisors) {
    EXPECT_FLOAT_EQ(Globals::calcStoppingDistance(10.0f, 5.0f), 10.0f);
    EXPECT_FLOAT_EQ(Globals::calcDecelleration(10.0f, 10.0f), 5.0f);
    engine::LogCapture log;
    EXPECT_TRUE(std::isinf(Globals::calcStoppingDistance(10.0f, 0.0f)));
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "decellerationPerSecond should not be 0"));
    EXPECT_TRUE(std::isinf(Globals::calcDecelleration(10.0f, 0.0f)));
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "stoppingDistance should not be 0"));
}

// 0x110 is bits 4 and 8, 0x510 adds bit 10, and 0x200 is bit 9.
TEST(Globals, LayerMasks) {
    EXPECT_EQ(Globals::LEVELCOMPLETE_BUTTONS_LAYERMASK, 1u << Globals::LEVELCOMPLETE_BUTTONS_LAYER);
    EXPECT_EQ(Globals::GROUND_AND_WATER_LAYER_MASK, 0x110u);
    EXPECT_EQ(Globals::GROUND_AND_WATER_AND_SHADOWGROUND_LAYER_MASK, 0x510u);
    EXPECT_EQ(Globals::VOLISK_LAYER_MASK, 0x200u);
}

}  // namespace
