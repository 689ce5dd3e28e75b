#include "engine/Engine.h"
#include "engine/gui/GuiLayout.h"
#include "engine/gui/GuiText.h"
#include "engine/gui/GuiTexture.h"
#include "engine/gui/ScreenRect.h"
#include "engine/text/TextMeasurer.h"

#include <gtest/gtest.h>

namespace {

using engine::ScreenRect;
using engine::TextAnchor;

const glm::vec2 SCREEN{480.0f, 320.0f};

TEST(GuiLayout, RectEdgesLeftAndBottomInsideRightAndTopOutside) {
    const ScreenRect r{100, 50, 40, 20};
    struct Case {
        glm::vec2 point;
        bool inside;
    };
    for (const Case& c : {Case{{100, 50}, true}, Case{{139.99f, 69.99f}, true}, Case{{140, 60}, false},
                          Case{{120, 70}, false}, Case{{99.99f, 60}, false}, Case{{120, 49.99f}, false},
                          Case{{140, 70}, false}}) {
        EXPECT_EQ(r.contains(c.point), c.inside) << c.point.x << "," << c.point.y;
    }
    // Two rectangles that share an edge never both take a point on it.
    const ScreenRect right{140, 50, 40, 20};
    EXPECT_FALSE(r.contains({140, 55}));
    EXPECT_TRUE(right.contains({140, 55}));
    // Zero-sized rectangles hold nothing.
    EXPECT_FALSE((ScreenRect{10, 10, 0, 5}).contains({10, 12}));

    // Enlarging keeps the centre: 4 × wider, 2 × taller.
    const ScreenRect big = r.scaledAboutCenter(4, 2);
    EXPECT_EQ(big, (ScreenRect{40, 40, 160, 40}));
}

TEST(GuiLayout, TexturePlacedFromBottomLeftByPositionInsetAndScale) {
    engine::Engine engine;
    auto& button = *engine.createObject("Button").addComponent<engine::GuiTexture>();
    button.setPixelInset({-32, -16, 64, 32});
    // Viewport position (0.5, 0.25) is pixel (240, 80); the inset moves the corner from there.
    EXPECT_EQ(button.screenRect({0.5f, 0.25f, 3.0f}, {0, 0, 1}, SCREEN), (ScreenRect{208, 64, 64, 32}));
    // The object's scale is a size in screen fractions, centred on the position; a full-screen
    // background has scale 1 and no inset.
    auto& background = *engine.createObject("Background").addComponent<engine::GuiTexture>();
    EXPECT_EQ(background.screenRect({0.5f, 0.5f, -10.0f}, {1, 1, 1}, SCREEN), (ScreenRect{0, 0, 480, 320}));
    // Hit tests use the same edges as the rectangle.
    EXPECT_TRUE(button.hitTest({208, 64}, {0.5f, 0.25f, 0}, {0, 0, 1}, SCREEN));
    EXPECT_FALSE(button.hitTest({272, 70}, {0.5f, 0.25f, 0}, {0, 0, 1}, SCREEN));
    EXPECT_FALSE(button.hitTest({230, 96}, {0.5f, 0.25f, 0}, {0, 0, 1}, SCREEN));
}

TEST(GuiLayout, TextAnchorsPlaceTheMeasuredBlock) {
    engine::Engine engine;
    auto& label = *engine.createObject("Label").addComponent<engine::GuiText>();
    label.setText("Star Coins\n1234");
    label.setFont(engine::Font("Fonts/DejaVuSans"));
    label.setFontSize(20);
    label.setPixelOffset({10, -6});
    const engine::TextMetrics& m = label.metrics();
    ASSERT_EQ(m.lineCount(), 2);
    const glm::vec3 position{0.25f, 0.75f, 0};  // anchor point: (120 + 10, 240 − 6)
    struct Case {
        TextAnchor anchor;
        float x;
        float y;
    };
    for (const Case& c : {Case{TextAnchor::UpperLeft, 130, 234 - m.height}, Case{TextAnchor::LowerRight, 130 - m.width, 234},
                          Case{TextAnchor::MiddleCenter, 130 - m.width / 2, 234 - m.height / 2},
                          Case{TextAnchor::UpperRight, 130 - m.width, 234 - m.height}}) {
        label.setAnchor(c.anchor);
        const ScreenRect r = label.screenRect(position, SCREEN);
        EXPECT_FLOAT_EQ(r.x, c.x) << engine::textAnchorName(c.anchor);
        EXPECT_FLOAT_EQ(r.y, c.y) << engine::textAnchorName(c.anchor);
        EXPECT_EQ(r.width, m.width);
        EXPECT_EQ(r.height, m.height);
    }

    // Lines line up inside the block; the first line's box starts at the block's top.
    const ScreenRect block{0, 0, m.width, m.height};
    const auto right = engine::GuiLayout::lineOrigins(block, engine::TextAlignment::Right, m);
    ASSERT_EQ(right.size(), 2u);
    EXPECT_FLOAT_EQ(right[1].x, m.width - m.lineWidths[1]);
    EXPECT_FLOAT_EQ(right[0].y, m.height - m.lineHeight);
    EXPECT_FLOAT_EQ(right[1].y, 0.0f);

    // Changing the text changes the measured size (the cache follows the text).
    const float before = label.metrics().width;
    label.setText("Star Coins: 1234567");
    EXPECT_GT(label.metrics().width, before);
}

}  // namespace
