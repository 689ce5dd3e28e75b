/*
 * Checks that text measuring gives the same numbers whatever surrounds it: with or without an open
 * window, and with lines remembered from before or not. One group measures a fixed set of samples
 * repeatedly and compares the results exactly. The others check how line widths, heights and
 * spacing combine, and which font file and size a font name and style lead to. Most expectations
 * compare one measurement with another, so few widths are written down.
 */
#include "engine/render/VideoSession.h"
#include "engine/text/Font.h"
#include "engine/text/TextMeasurer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

namespace {

using engine::Font;
using engine::FontStyle;
using engine::TextMeasurer;
using engine::TextMetrics;

struct Sample {
    std::string text;
    std::string font;
    // Zero takes the size from the font, as with Menu_24, which gives 24.
    int size;
    FontStyle style;
    float lineSpacing;
};

// Built once on the first call and then shared. The order matters, because expectSame uses a
// result's index to find the text it belongs to.
const std::vector<Sample>& samples() {
    static const std::vector<Sample> all = {
        {"LEVEL 7 (43%)", "Fonts/DejaVuSans", 16, FontStyle::Normal, 1.0f},
        {"Star Coins: 1234", "Fonts/Menu_24", 0, FontStyle::Bold, 1.0f},
        {"Tap to throw\nTilt to steer\n", "Fonts/Hint", 20, FontStyle::Italic, 1.2f},
        {"Größe ÄÖÜ €", "Fonts/DejaVuSerif", 30, FontStyle::BoldAndItalic, 0.9f},
        {"WAVA AVAW", "Fonts/Mono", 12, FontStyle::Normal, 1.0f},
    };
    return all;
}

std::vector<TextMetrics> measureAll() {
    TextMeasurer measurer;  // a fresh one, with no fonts opened yet
    std::vector<TextMetrics> result;
    for (const Sample& s : samples()) {
        result.push_back(measurer.measure(s.text, Font(s.font), s.size, s.style, s.lineSpacing));
    }
    return result;
}

// Floats are compared exactly on purpose, since the same text must give identical results, not
// close ones. Both lists must come from measureAll, or the texts in the messages would not match.
// A failed size check leaves this helper but not the calling test.
void expectSame(const std::vector<TextMetrics>& a, const std::vector<TextMetrics>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].width, b[i].width) << samples()[i].text;
        EXPECT_EQ(a[i].height, b[i].height) << samples()[i].text;
        EXPECT_EQ(a[i].lineAdvance, b[i].lineAdvance) << samples()[i].text;
        EXPECT_EQ(a[i].lineWidths, b[i].lineWidths) << samples()[i].text;
    }
}

TEST(TextMeasurer, SameSizesWithAndWithoutAWindow) {
    // Taken before any video session is opened in this test, as the reference for both later
    // comparisons.
    const std::vector<TextMetrics> headless = measureAll();
    ASSERT_TRUE(TextMeasurer().available());
    // Without a real width here, measurers that return zeros throughout would agree with each
    // other and pass.
    ASSERT_GT(headless.front().width, 0.0f);

    // SDL reads this variable when its video part starts, so it has to be set before the session
    // opens. It stays set for the rest of the process.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    auto video = engine::VideoSession::open(1136, 640);
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(video->driverName(), "dummy");
    expectSame(headless, measureAll());
    video.reset();
    // Measured once more after the session is closed, since closing it must not disturb fonts
    // opened later.
    expectSame(headless, measureAll());
}

TEST(TextMeasurer, LinesSizesAndStyles) {
    TextMeasurer measurer;
    const Font sans("Fonts/DejaVuSans");
    const TextMetrics one = measurer.measure("Tap", sans, 20, FontStyle::Normal);
    EXPECT_EQ(one.lineCount(), 1);
    EXPECT_EQ(one.height, one.lineHeight);

    // A text of lines is as wide as its widest line and one line advance taller per extra line;
    // a trailing line break adds an empty line.
    const TextMetrics three = measurer.measure("Tap\nTap to throw\n", sans, 20, FontStyle::Normal, 1.5f);
    ASSERT_EQ(three.lineCount(), 3);
    EXPECT_EQ(three.lineWidths[0], one.width);
    EXPECT_EQ(three.width, measurer.lineWidth("Tap to throw", sans, 20, FontStyle::Normal));
    EXPECT_EQ(three.lineWidths[2], 0.0f);
    EXPECT_FLOAT_EQ(three.lineAdvance, one.lineHeight * 1.5f);
    // Spacing stretches the step between lines but not the last line. With a line height of h,
    // three lines at 1.5 come to 2 * 1.5h + h = 4h.
    EXPECT_FLOAT_EQ(three.height, 2 * three.lineAdvance + three.lineHeight);

    // Empty text has no lines at all, unlike the empty line a trailing break adds above.
    const TextMetrics empty = measurer.measure("", sans, 20, FontStyle::Normal);
    EXPECT_EQ(empty.lineCount(), 0);
    EXPECT_EQ(empty.width, 0.0f);
    EXPECT_EQ(empty.height, 0.0f);

    // Size 0 takes the font's own size; bigger and bolder text is wider.
    EXPECT_EQ(measurer.lineWidth("Coins", Font("Fonts/Menu_24"), 0, FontStyle::Normal),
              measurer.lineWidth("Coins", sans, 24, FontStyle::Normal));
    EXPECT_EQ(measurer.lineWidth("Coins", sans, 0, FontStyle::Normal),
              measurer.lineWidth("Coins", sans, Font::DEFAULT_SIZE, FontStyle::Normal));
    EXPECT_GT(measurer.lineWidth("Coins", sans, 40, FontStyle::Normal), one.width);
    EXPECT_GT(measurer.lineWidth("Coins", sans, 20, FontStyle::Bold),
              measurer.lineWidth("Coins", sans, 20, FontStyle::Normal));
}

// Lines measured before are remembered per face and size; a readout that changes every frame
// soon has more lines than are kept. Whatever was remembered or forgotten, each answer is what
// a fresh measurer gives.
TEST(TextMeasurer, RememberedLinesAnswerAsAFreshMeasurerWould) {
    TextMeasurer measurer;
    const Font sans("Fonts/DejaVuSans");
    const float first = measurer.lineWidth("112 (avg: 98 max: 140)", sans, 16, FontStyle::Normal);
    // All of these share the face and size of the first line, so they compete with it for the same
    // remembered space.
    for (int i = 0; i < 1500; ++i) measurer.lineWidth(std::to_string(i) + " (avg: 98)", sans, 16, FontStyle::Normal);
    // The same text is asked for at its old size, at another size and in bold, which would expose
    // a width remembered under too loose a key. The last entry is the line measured most recently
    // in the loop.
    for (const auto& [line, size, style] : {std::tuple{"112 (avg: 98 max: 140)", 16, FontStyle::Normal},
                                            std::tuple{"112 (avg: 98 max: 140)", 24, FontStyle::Normal},
                                            std::tuple{"112 (avg: 98 max: 140)", 16, FontStyle::Bold},
                                            std::tuple{"1499 (avg: 98)", 16, FontStyle::Normal}}) {
        TextMeasurer fresh;
        EXPECT_EQ(measurer.lineWidth(line, sans, size, style), fresh.lineWidth(line, sans, size, style))
            << line << " at " << size;
    }
    EXPECT_EQ(measurer.lineWidth("112 (avg: 98 max: 140)", sans, 16, FontStyle::Normal), first);
}

TEST(TextMeasurer, FontNamesPickDejaVuFaces) {
    struct Case {
        const char* path;
        FontStyle style;
        const char* file;
        int size;
    };
    // A number after "_" or "-" sets the size; names without one get the default. Bold in the name
    // adds to the requested style, so TitleBold in italic needs the bold oblique file.
    for (const Case& c : {Case{"Fonts/Title_32", FontStyle::Normal, "DejaVuSans.ttf", 32},
                          Case{"Fonts/TitleBold", FontStyle::Italic, "DejaVuSans-BoldOblique.ttf", Font::DEFAULT_SIZE},
                          Case{"Fonts/DejaVuSerif", FontStyle::Italic, "DejaVuSerif-Italic.ttf", Font::DEFAULT_SIZE},
                          Case{"Fonts/ScoreMono-18", FontStyle::Bold, "DejaVuSansMono-Bold.ttf", 18},
                          Case{"Fonts/DejaVuSansCondensed", FontStyle::Normal, "DejaVuSansCondensed.ttf", Font::DEFAULT_SIZE}}) {
        const Font font(c.path);
        const Font::Face face = font.faceFor(c.style);
        EXPECT_EQ(face.file, Font::fontFolder() + "/" + c.file) << c.path;
        // The chosen file already has the requested style, so none is left to be imitated.
        EXPECT_EQ(face.synthetic, FontStyle::Normal) << c.path;
        EXPECT_EQ(font.size(), c.size) << c.path;
    }
}

}  // namespace
