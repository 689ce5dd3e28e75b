/*
 * Checks how a GUI element's settings turn into pixel rectangles, text offsets, font sizes and
 * object scales on different screens. Most tests set fields on an element and pass it to layOut,
 * which lays out one picture and one text and hands back the results as a Laid. The upward scaling
 * vectors are static and shared by all elements, so they must be recomputed for a screen size
 * before anything is laid out on it. The last two tests attach the element to scene objects
 * instead and go through setTexture and activation.
 */
#include "GuiTestScene.h"

#include "menu/gui/DynamicGUIElement.h"
#include "menu/gui/Globals.h"

#include "engine/LogCapture.h"

#include <gtest/gtest.h>

namespace {

using gui::DynamicGUIElement;
using gui::ScreenType;

// The inset and scale come from the picture pass, the offset and font size from the text pass. The
// scale left by the text pass is not reported.
struct Laid {
    glm::vec4 inset;
    glm::vec2 offset;
    int fontSize;
    glm::vec3 scale;
};

// Builds a fresh scene per call, so one element can be laid out on several screens in a row
// without one result feeding the next.
Laid layOut(const DynamicGUIElement& element, int width, int height, glm::vec4 inset, glm::vec2 offset, int fontSize,
            glm::vec3 scale = {0.2f, 0.1f, 1.0f}) {
    engine::LogCapture quiet;
    GuiTestScene scene(width, height);
    // Has to follow the scene, whose constructor sets the screen size and clears the cached type;
    // asked earlier, it would answer for another screen.
    const ScreenType type = gui::Globals::getScreenType();
    // Without this the static vectors would still hold the factors of the previously used size.
    DynamicGUIElement::updateUpwardsScaling({static_cast<float>(width), static_cast<float>(height)});
    engine::GuiTexture& texture = *scene.engine.createObject("picture").addComponent<engine::GuiTexture>();
    texture.setPixelInset(inset);
    engine::GuiText& text = *scene.engine.createObject("label").addComponent<engine::GuiText>();
    text.setPixelOffset(offset);
    text.setFontSize(fontSize);
    // layout writes the scale through a pointer, so each pass gets its own copy and the text pass
    // does not start from an already widened or narrowed value.
    glm::vec3 localScale = scale;
    // The same settings laid out once as a picture and once as a text.
    element.layout(type, {nullptr, &texture, &localScale, "picture"});
    glm::vec3 textScale = scale;
    element.layout(type, {&text, nullptr, &textScale, "label"});
    return {texture.pixelInset(), text.pixelOffset(), text.fontSize(), localScale};
}

// Each vector is the screen size over a base size: 1920 / 480 = 4 and 1080 / 320 = 3.375 for the
// first, a base of 1136 by 640 for the second and 1024 by 768 for the third.
TEST(DynamicGUIElement, ScaleVectorsFollowTheScreen) {
    DynamicGUIElement::updateUpwardsScaling({1920.0f, 1080.0f});
    EXPECT_EQ(DynamicGUIElement::IPHONE4_UPWARDS_SCALING, glm::vec3(4.0f, 3.375f, 0.0f));
    EXPECT_EQ(DynamicGUIElement::IPHONE5_UPWARDS_SCALING, glm::vec3(1920.0f / 1136.0f, 1080.0f / 640.0f, 0.0f));
    EXPECT_EQ(DynamicGUIElement::IPAD_UPWARDS_SCALING, glm::vec3(1.875f, 1080.0f / 768.0f, 0.0f));

    DynamicGUIElement element;
    EXPECT_EQ(element.GetUpwardsScaling(ScreenType::IPhone640x1136), DynamicGUIElement::IPHONE4_UPWARDS_SCALING);
    // The flag changes the base for the two tall screen types. The tablet type still gets the 480
    // by 320 factors, as the last check shows.
    element.isUsingIphone5AsOriginalResolution = true;
    EXPECT_EQ(element.GetUpwardsScaling(ScreenType::IPhone640x1136), DynamicGUIElement::IPHONE5_UPWARDS_SCALING);
    EXPECT_EQ(element.GetUpwardsScaling(ScreenType::SamsungGalaxyS9), DynamicGUIElement::IPHONE5_UPWARDS_SCALING);
    EXPECT_EQ(element.GetUpwardsScaling(ScreenType::IPad768x1024), DynamicGUIElement::IPHONE4_UPWARDS_SCALING);
}

// Lays out one rectangle, offset and font size on four screens. For 1136 by 640 the factors are
// 1136 / 480 = 2.3667 and 640 / 320 = 2, so x goes from 10 to 23.667, while the text offset goes
// from 30 to 60 by the vertical factor. The scale factors match 3:2 divided by the screen's shape:
// 1.5 / (16/9) = 0.84375 and 1.5 / (4/3) = 1.125.
TEST(DynamicGUIElement, PlainElementOnEachScreen) {
    DynamicGUIElement element;
    element.scaleTextViaIphone4 = true;
    struct Case {
        int width, height;
        glm::vec4 inset;
        glm::vec2 offset;
        int fontSize;
        float scaleX;
    };
    const Case cases[] = {
        // 3:2 doubles everything; the text offset follows the vertical factor only
        {960, 640, {20, 40, 200, 100}, {60, 40}, 24, 0.2f},
        // 16:9 stretches the picture by both factors and narrows the object's scale
        {1136, 640, {23.666666f, 40, 236.66666f, 100}, {60, 40}, 24, 0.2f * 0.84375f},
        // 4:3 keeps the phone layout away: the tablet factor and a wider object
        {2048, 1536, {20, 40, 200, 100}, {60, 40}, 12, 0.2f * 1.125f},
        // the reference screen and smaller scale only the picture
        {320, 240, {6.6666665f, 15, 66.666664f, 37.5f}, {30, 20}, 12, 0.2f},
    };
    for (const Case& c : cases) {
        const Laid laid = layOut(element, c.width, c.height, {10, 20, 100, 50}, {30, 20}, 12);
        // Names the screen in a failure message, since all cases share the same checks.
        const std::string where = std::to_string(c.width) + "x" + std::to_string(c.height);
        for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(laid.inset[i], c.inset[i]) << where << " inset " << i;
        EXPECT_FLOAT_EQ(laid.offset.x, c.offset.x) << where;
        EXPECT_FLOAT_EQ(laid.offset.y, c.offset.y) << where;
        EXPECT_EQ(laid.fontSize, c.fontSize) << where;
        EXPECT_FLOAT_EQ(laid.scale.x, c.scaleX) << where;
    }
}

// One zero side is enough to leave the whole rectangle alone on larger screens, position included.
// At 240 by 160 the factor of 0.5 applies regardless, so 10, 20, 0, 50 becomes 5, 10, 0, 25.
TEST(DynamicGUIElement, RectangleWithoutAreaScaledOnlyOnTheReferenceScreen) {
    DynamicGUIElement element;
    EXPECT_EQ(layOut(element, 960, 640, {10, 20, 0, 50}, {}, 0).inset, glm::vec4(10, 20, 0, 50));
    EXPECT_EQ(layOut(element, 1024, 768, {10, 20, 100, 0}, {}, 0).inset, glm::vec4(10, 20, 100, 0));
    EXPECT_EQ(layOut(element, 240, 160, {10, 20, 0, 50}, {}, 0).inset, glm::vec4(5, 10, 0, 25));
}

// The element's own position offset replaces the x and y passed in, while the width and height of
// the rectangle stay in use. The passed font size is 0, so the expected 24 has to come from the
// font asset.
TEST(DynamicGUIElement, TallScreensUseTheirOwnLayout) {
    DynamicGUIElement element;
    element.isUsingIphone5AsOriginalResolution = true;
    element.useSamsungGalaxyAsOriginalResolution = true;
    element.iPhone5PositionOffset = {100, 50};
    element.samsungGalaxyPositionOffset = {20, 0};
    element.iphone4Font = engine::FontAsset("Fonts/Title_24", nullptr);

    // 1136 by 640 is the layout's own size: positions stay, the font is the font's own size.
    Laid laid = layOut(element, 1136, 640, {1, 2, 300, 40}, {7, 7}, 0);
    EXPECT_EQ(laid.inset, glm::vec4(100, 50, 300, 40));
    EXPECT_EQ(laid.offset, glm::vec2(100, 50));
    EXPECT_EQ(laid.fontSize, 24);

    // 18.5:9 adds its extra offset to texts, before the vertical factor.
    laid = layOut(element, 2960, 1440, {1, 2, 300, 40}, {7, 7}, 0);
    // The picture starts from x = 100 and the text from 100 + 20 = 120. With sy = 2.25 the text
    // lands at 270, 112.5 and the font at 54.
    const float sx = 2960.0f / 1136.0f;
    const float sy = 1440.0f / 640.0f;
    EXPECT_FLOAT_EQ(laid.inset.x, 100 * sx);
    EXPECT_FLOAT_EQ(laid.inset.w, 40 * sy);
    EXPECT_FLOAT_EQ(laid.offset.x, 120 * sy);
    EXPECT_FLOAT_EQ(laid.offset.y, 50 * sy);
    EXPECT_EQ(laid.fontSize, static_cast<int>(24 * sy));

    // On 3:2 the tall offsets are ignored and the phone font is drawn at half the factor.
    laid = layOut(element, 1440, 960, {1, 2, 300, 40}, {7, 7}, 0);
    EXPECT_EQ(laid.offset, glm::vec2(21, 21));
    // The factor is 960 / 320 = 3, so the font is 24 * 3 / 2 = 36 and the passed offset of 7
    // becomes 21.
    EXPECT_EQ(laid.fontSize, 36);
}

// The factor here is 2048 / 1024 = 2, so position 40, 30 becomes 80, 60 and size 200, 100 becomes
// 400, 200. The text takes the same position in place of its 5, 6 and keeps its font size.
TEST(DynamicGUIElement, TabletPositionAndSizeReplaceTheRectangle) {
    DynamicGUIElement element;
    element.iPadPosition = {40, 30};
    element.iPadSize = {200, 100};
    const Laid laid = layOut(element, 2048, 1536, {1, 2, 3, 4}, {5, 6}, 10);
    EXPECT_EQ(laid.inset, glm::vec4(80, 60, 400, 200));
    EXPECT_EQ(laid.offset, glm::vec2(80, 60));
    EXPECT_EQ(laid.fontSize, 10);

    // The tablet position and size are still set, but this flag wins over them: the passed
    // rectangle is used with the 480 by 320 factors, giving 50 * 768 / 320 = 120 for the height.
    element.useIphone4ForIpads = true;
    const Laid phoneLike = layOut(element, 1024, 768, {10, 20, 100, 50}, {5, 6}, 10);
    EXPECT_FLOAT_EQ(phoneLike.inset.x, 10 * 1024.0f / 480.0f);
    EXPECT_FLOAT_EQ(phoneLike.inset.w, 50 * 768.0f / 320.0f);
    EXPECT_FLOAT_EQ(phoneLike.scale.x, 0.2f) << "the phone path widens nothing on 4:3";
}

TEST(DynamicGUIElement, SetTextureResizesToTheTexture) {
    GuiTestScene scene;
    // The button stays inactive throughout, so the layout done on activation does not alter the
    // inset before setTexture works on it.
    engine::SceneObject& button = scene.inactiveObject("button");
    engine::GuiTexture& texture = *button.addComponent<engine::GuiTexture>();
    DynamicGUIElement& element = *button.addComponent<DynamicGUIElement>();
    texture.setPixelInset({10, 20, 50, 40});
    auto picture = std::make_shared<engine::Texture>("Textures/x", 100, 60);
    // The new size is the texture's 100 by 60 times 2. The position grows by the same ratio as the
    // size: 200 / 50 = 4 takes x from 10 to 40, and 120 / 40 = 3 takes y from 20 to 60.
    element.setTexture(picture, 2.0f);
    EXPECT_EQ(texture.pixelInset(), glm::vec4(40, 60, 200, 120));
    EXPECT_EQ(texture.texture(), picture);

    engine::LogCapture log;
    // An object holding a text but no picture gets a warning with its name, and its text is left
    // as it was.
    engine::SceneObject& label = scene.inactiveObject("label");
    label.addComponent<engine::GuiText>();
    label.addComponent<DynamicGUIElement>()->setTexture(picture, 1.0f);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "\"label\" is not a GUI texture"));
    EXPECT_EQ(label.getComponent<engine::GuiText>()->text(), "");
}

TEST(DynamicGUIElement, LaysOutItsObjectWhenCreated) {
    engine::LogCapture quiet;
    GuiTestScene scene(1920, 1080);
    engine::SceneObject& banner = scene.inactiveObject("banner");
    banner.transform().setLocalScale({0.5f, 0.25f, 1.0f});
    banner.addComponent<engine::GuiTexture>()->setPixelInset({10, 20, 100, 50});
    banner.addComponent<DynamicGUIElement>();
    // Zeroed on purpose: the check after activation can pass only if creating the element
    // recomputes the shared vectors.
    DynamicGUIElement::IPHONE4_UPWARDS_SCALING = glm::vec3(0.0f);

    banner.setActive(true);
    EXPECT_EQ(gui::Globals::screenType, ScreenType::IPhone640x1136);
    EXPECT_EQ(DynamicGUIElement::IPHONE4_UPWARDS_SCALING, glm::vec3(4.0f, 3.375f, 0.0f));
    // Factors 4 and 3.375 applied to 10, 20, 100, 50. The scale is narrowed in x alone, from 0.5
    // to 0.421875.
    EXPECT_EQ(banner.getComponent<engine::GuiTexture>()->pixelInset(), glm::vec4(40, 67.5f, 400, 168.75f));
    EXPECT_FLOAT_EQ(banner.transform().localScale().x, 0.5f * 0.84375f);
    EXPECT_FLOAT_EQ(banner.transform().localScale().y, 0.25f);
}

}  // namespace
