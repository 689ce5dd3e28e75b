/*
 * Checks the Globals helpers that work on live GUI elements: wrapping and truncating a text by its
 * measured width, hit testing against an enlarged rectangle, and switching the children of an
 * object. The text tests measure one character of a monospaced font first and express widths as a
 * number of characters, so the expected strings can be counted by hand. Wrapping and truncating
 * rewrite the element's text in place, so each case sets its text again before the call.
 */
#include "GuiTestScene.h"

#include "menu/gui/Globals.h"

#include "engine/gui/GuiText.h"
#include "engine/gui/GuiTexture.h"
#include "engine/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using gui::Globals;

// A monospaced text on a scene object, so that widths are whole multiples of one advance.
struct MonoText {
    // Must stay the first member: text is created from this scene's engine, and members are
    // initialized in declaration order. The reference is valid as long as the scene lives.
    GuiTestScene scene;
    engine::GuiText& text = *scene.engine.createObject("label").addComponent<engine::GuiText>();
    // Width of one character in pixels, zero until the constructor has measured it.
    float advance = 0.0f;

    MonoText() {
        // The font has to be set before measuring, or the advance would belong to another font.
        text.setFont(engine::Font("Fonts/Mono_20"));
        text.setText("0123456789");
        advance = text.metrics().width / 10.0f;
    }
    // Room for n characters, with a little slack against rounding.
    float room(int n) const { return advance * static_cast<float>(n) + advance * 0.25f; }
};

TEST(WrapGuiText, LinesFitAndWordsStayWhole) {
    MonoText mono;
    // With a zero advance every room would be zero wide and the cases would mean nothing, so the
    // test stops here.
    ASSERT_GT(mono.advance, 0.0f);
    struct Case {
        const char* text;
        int room;
        const char* expected;
    };
    // With room for 10, "the quick" takes 9 and adding " brown" would take 15, so the line breaks
    // there. A word wider than the room is not split but gets its own line.
    const Case cases[] = {
        {"fits on one", 11, "fits on one"},
        {"the quick brown fox", 10, "the quick\nbrown fox"},
        {"aa bb cc dd", 5, "aa bb\ncc dd"},
        {"enormousword then", 6, "enormousword\nthen"},
        {"", 5, ""},
    };
    for (const Case& c : cases) {
        mono.text.setText(c.text);
        const engine::ScreenRect rect = Globals::wrapGuiText(mono.text, mono.room(c.room));
        EXPECT_EQ(mono.text.text(), c.expected) << c.text;
        // The returned rectangle must be that of the wrapped text, not the one measured before
        // wrapping.
        EXPECT_EQ(rect, mono.text.screenRect()) << c.text;
    }

    // Proportional text: every line within the width, nothing lost.
    engine::GuiText& sans = *mono.scene.engine.createObject("description").addComponent<engine::GuiText>();
    sans.setFont(engine::Font("Fonts/Body_16"));
    const std::string sentence = "Fly through ten boost rings in Western levels without crashing once.";
    sans.setText(sentence);
    const engine::ScreenRect rect = Globals::wrapGuiText(sans, 120.0f);
    const engine::TextMetrics& metrics = sans.metrics();
    // Makes sure the sentence really was broken up; otherwise the width checks below would prove
    // little.
    EXPECT_GT(metrics.lineCount(), 2);
    EXPECT_FLOAT_EQ(rect.height, metrics.height);
    for (float width : metrics.lineWidths) EXPECT_LE(width, 120.0f);
    std::string joined = sans.text();
    // Breaks stand where spaces were, so turning them back into spaces must restore the sentence
    // exactly.
    std::replace(joined.begin(), joined.end(), '\n', ' ');
    EXPECT_EQ(joined, sentence);
}

// The marks count towards the room. With room for 10, three dots leave 7 characters, "Golden "
// with its space; the space is dropped and the result is 9 long. With room for 9, six letters
// remain: "Northe...".
TEST(TruncateSingleLineGuiText, CutsToFitWithTheMarks) {
    MonoText mono;
    struct Case {
        const char* text;
        int room;
        const char* expected;
    };
    const Case cases[] = {
        {"Short", 10, "Short"},                 // fits: untouched
        {"Exactly10!", 10, "Exactly10!"},       // fits exactly
        {"Golden Eagle Wings", 10, "Golden..."},  // the space before the cut goes too
        {"Northern Lights", 9, "Northe..."},
        {"Anything", 3, "..."},                 // the marks alone fill the room
        {"Anything", 2, "..."},                 // not even the marks fit: just the marks
    };
    for (const Case& c : cases) {
        mono.text.setText(c.text);
        Globals::truncateSingleLineGuiText(mono.text, "...", mono.room(c.room));
        EXPECT_EQ(mono.text.text(), c.expected) << c.text << " in " << c.room;
    }

    // A cut never splits a multi-byte character.
    mono.text.setText("Caf\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9");
    // The text is 8 characters in 13 bytes. Two marks leave room for 4 characters, so the cut
    // falls right after the first two-byte one.
    Globals::truncateSingleLineGuiText(mono.text, "..", mono.room(6));
    EXPECT_EQ(mono.text.text(), "Caf\xC3\xA9..");
}

// The rectangle grows about its centre: 40 * 1.5 = 60 wide and 20 * 2 = 40 high around (120, 110)
// puts the corner at (90, 90). A hit therefore needs x from 90 up to but not including 150, and y
// from 90 up to but not including 130.
TEST(EnlargedHitTest, EdgesOfTheEnlargedRectangle) {
    const engine::ScreenRect button{100, 100, 40, 20};  // centre (120, 110)
    const engine::ScreenRect big = Globals::GetEnlargedScreenRect(button, 1.5f, 2.0f);
    EXPECT_EQ(big, (engine::ScreenRect{90, 90, 60, 40}));
    struct Case {
        glm::vec2 point;
        bool hit;
    };
    const Case cases[] = {
        {{90, 90}, true},      // bottom-left corner is inside
        {{149.9f, 129.9f}, true},
        {{150, 110}, false},   // right edge is outside
        {{120, 130}, false},   // top edge is outside
        {{89.9f, 110}, false}, {{120, 89.9f}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Globals::EnlargedHitTest(button, c.point, 1.5f, 2.0f), c.hit) << c.point.x << "," << c.point.y;
    }
    // Scale 1 is the plain rectangle; a shrunk one misses what the plain one hits.
    EXPECT_TRUE(Globals::EnlargedHitTest(button, {100, 100}, 1.0f, 1.0f));
    // Halved, the rectangle is 20 by 10 with its corner at (110, 105), which leaves (100, 100)
    // outside.
    EXPECT_FALSE(Globals::EnlargedHitTest(button, {100, 100}, 0.5f, 0.5f));
}

TEST(EnlargedHitTest, ElementsOnTheScreen) {
    GuiTestScene scene(960, 640);
    engine::SceneObject& object = scene.engine.createObject("button");
    // With the local scale at zero, the rectangle expected below is the pixel inset alone.
    object.transform().setLocalScale(glm::vec3(0.0f));
    engine::GuiTexture& texture = *object.addComponent<engine::GuiTexture>();
    texture.setPixelInset({100, 100, 40, 20});
    EXPECT_EQ(Globals::GetEnlargedScreenRect(texture, 1.5f, 2.0f), (engine::ScreenRect{90, 90, 60, 40}));
    EXPECT_TRUE(Globals::EnlargedHitTest(texture, {91, 91}, 1.5f, 2.0f));
    EXPECT_FALSE(Globals::EnlargedHitTest(texture, {91, 91}, 1.0f, 1.0f));

    engine::GuiText& text = *scene.engine.createObject("caption").addComponent<engine::GuiText>();
    text.setText("BUY!");
    // The size of a text depends on its font, so the enlarged rectangle is compared with the plain
    // one rather than with fixed numbers.
    const engine::ScreenRect plain = text.screenRect();
    const engine::ScreenRect big = Globals::GetEnlargedScreenRect(text, 2.0f, 2.0f);
    EXPECT_FLOAT_EQ(big.width, plain.width * 2.0f);
    EXPECT_EQ(big.center(), plain.center());
    // Doubling the width adds half the plain width on each side, so a point 0.4 widths left of the
    // plain edge is still inside.
    EXPECT_TRUE(Globals::EnlargedHitTest(text, {plain.x - plain.width * 0.4f, plain.y}, 2.0f, 2.0f));
}

// The parent's own flag is left alone. The grandchild keeps its flag too but goes inactive through
// its parent, and so comes back once that parent is switched on again.
TEST(SetChildrenActive, SwitchesDirectChildrenOnly) {
    GuiTestScene scene;
    engine::SceneObject& parent = scene.engine.createObject("panel");
    engine::SceneObject& a = scene.engine.createObject("a", &parent.transform());
    engine::SceneObject& b = scene.engine.createObject("b", &parent.transform());
    engine::SceneObject& grandchild = scene.engine.createObject("a1", &a.transform());

    Globals::setChildrenActive(parent.transform(), false);
    EXPECT_TRUE(parent.activeSelf());
    EXPECT_FALSE(a.activeSelf());
    EXPECT_FALSE(b.activeSelf());
    EXPECT_TRUE(grandchild.activeSelf());
    EXPECT_FALSE(grandchild.activeInHierarchy());

    Globals::setChildrenActive(parent.transform(), true);
    EXPECT_TRUE(a.activeSelf() && b.activeSelf() && grandchild.activeInHierarchy());
}

}  // namespace
