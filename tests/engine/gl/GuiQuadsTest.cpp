/*
 * Checks how GUI elements become quads in screen pixels and how a material is turned into draw
 * settings. The first test goes the whole way, from scene objects through buildRenderFrame to
 * layoutGuiQuads; the second hands layoutGuiQuads one GuiDraw made by hand, so that only the split
 * along the borders is at work. Both pass fixedLineSize as the way to measure a line of text,
 * which keeps the sizes free of any font. The last test calls materialLook on its own and needs no
 * engine.
 */
#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/gl/GuiQuads.h"
#include "engine/gl/MaterialLook.h"
#include "engine/gui/GuiText.h"
#include "engine/gui/GuiTexture.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/Material.h"
#include "engine/render/RenderQueue.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace engine;

// Every line rasterises 10 pixels a character wide and 20 high.
glm::vec2 fixedLineSize(const GuiDraw&, const std::string& line) {
    // The GuiDraw is ignored, so font settings cannot change the result: "ab" measures 20 by 20,
    // and "abcd" 40 by 20.
    return {10.0f * static_cast<float>(line.size()), 20.0f};
}

TEST(GuiQuadsTest, ElementsAreQuadsFromTheBottomLeftInDepthOrder) {
    Engine engine;
    const glm::vec2 screen(480, 320);
    auto texture = std::make_shared<Texture>("Textures/panel", 32, 32);

    SceneObject& top = engine.createObject("Top");
    // With a scale of zero the pixel inset alone gives the size; the position still picks the
    // point of the screen that the inset is counted from.
    top.transform().setLocalScale(glm::vec3(0.0f));
    // The highest z of the three elements that draw (-2, 1, 5), so this one must come last
    // although it is created first.
    top.transform().setPosition({0, 0, 5});
    auto* topTexture = top.addComponent<GuiTexture>();
    topTexture->setTexture(texture);
    topTexture->setPixelInset({10, 20, 40, 30});

    SceneObject& bottom = engine.createObject("Bottom");
    bottom.transform().setLocalScale(glm::vec3(0.0f));
    bottom.transform().setPosition({1, 1, -2});  // the top-right corner, under everything
    auto* bottomTexture = bottom.addComponent<GuiTexture>();
    bottomTexture->setTexture(texture);
    // Counted from the top-right corner of a 480 by 320 screen: 480 - 100 = 380 and 320 - 50 =
    // 270.
    bottomTexture->setPixelInset({-100, -50, 100, 50});
    // Colours come out doubled, alpha included: 0.25 becomes 0.5 and 0.5 becomes 1.
    bottomTexture->setColor({0.25f, 0.5f, 0.5f, 0.5f});

    SceneObject& label = engine.createObject("Label");
    label.transform().setPosition({0.5f, 0.5f, 1});
    auto* text = label.addComponent<GuiText>();
    text->setText("ab\n\nabcd");
    text->setAnchor(TextAnchor::MiddleCenter);
    text->setAlignment(TextAlignment::Right);

    SceneObject& empty = engine.createObject("Empty");
    empty.addComponent<GuiTexture>();  // no texture: nothing to draw

    const RenderFrame frame = buildRenderFrame(engine, screen);
    const std::vector<GuiQuad> quads = layoutGuiQuads(frame.gui, fixedLineSize);
    // One quad for Bottom, two for the lines of Label and one for Top. Stopping here on a wrong
    // count keeps the indexing below in range.
    ASSERT_EQ(quads.size(), 4u);
    EXPECT_EQ(quads[0].draw->objectName, "Bottom");
    EXPECT_EQ(quads[0].rect, (ScreenRect{380, 270, 100, 50}));
    EXPECT_EQ(quads[0].color, glm::vec4(0.5f, 1.0f, 1.0f, 1.0f)) << "0.5 grey is the texture as it is";

    // The text's lines (the empty middle one gives no quad), right-aligned in its block, each
    // picture hanging from the top of its line box.
    const GuiDraw& d = *quads[1].draw;
    EXPECT_EQ(d.objectName, "Label");
    EXPECT_EQ(quads[1].line, "ab");
    EXPECT_EQ(quads[2].line, "abcd");
    // lineOrigins counts every line of the text, the empty one too, while the quads skip it:
    // quads[2] therefore belongs to lineOrigins[2] and quads[1] to lineOrigins[0].
    EXPECT_FLOAT_EQ(quads[1].rect.yMax(), std::round(d.lineOrigins[0].y + d.metrics.lineHeight));
    EXPECT_FLOAT_EQ(quads[2].rect.yMax(), std::round(d.lineOrigins[2].y + d.metrics.lineHeight));
    EXPECT_LT(quads[2].rect.y, quads[1].rect.y);
    EXPECT_FLOAT_EQ(quads[1].rect.x, std::round(d.lineOrigins[0].x));
    // With both lines ending at the same right edge, the shorter one starts further right.
    EXPECT_GT(quads[1].rect.x, quads[2].rect.x);
    EXPECT_EQ(quads[1].rect.x, std::round(quads[1].rect.x)) << "text sits on whole pixels";

    EXPECT_EQ(quads[3].draw->objectName, "Top");
    EXPECT_EQ(quads[3].rect, (ScreenRect{10, 20, 40, 30}));
}

TEST(GuiQuadsTest, BordersKeepTheirPixelsWhenStretched) {
    GuiDraw d;
    d.kind = GuiDraw::Kind::Texture;
    d.texture = std::make_shared<Texture>("Textures/button", 32, 16);
    d.rect = {100, 50, 200, 40};
    d.borderLeft = 8;
    d.borderRight = 8;
    d.borderBottom = 4;
    d.borderTop = 4;
    const auto quads = layoutGuiQuads({d}, fixedLineSize);
    // Borders cut the element into three columns and three rows, listed from the bottom left: 0 is
    // the bottom-left corner, 4 the centre and 8 the top-right corner.
    ASSERT_EQ(quads.size(), 9u);
    // Bottom-left corner: 8 × 4 pixels showing the texture's 8 × 4 corner.
    EXPECT_EQ(quads[0].rect, (ScreenRect{100, 50, 8, 4}));
    // 8 of 32 texels across and 4 of 16 up are both a quarter of the texture.
    EXPECT_EQ(quads[0].uv, glm::vec4(0, 0, 0.25f, 0.25f));
    // The centre stretches.
    EXPECT_EQ(quads[4].rect, (ScreenRect{108, 54, 184, 32}));
    EXPECT_EQ(quads[4].uv, glm::vec4(0.25f, 0.25f, 0.75f, 0.75f));
    // 100 + 200 - 8 = 292 and 50 + 40 - 4 = 86, so the corner ends flush with the element.
    EXPECT_EQ(quads[8].rect, (ScreenRect{292, 86, 8, 4}));

    // Borders wider than the element share it and leave no negative middle.
    d.rect = {0, 0, 8, 40};
    // The two side borders ask for 16 pixels where there are 8, so nothing is left for the middle
    // column; a quad of zero or negative width would fail the first check.
    for (const GuiQuad& q : layoutGuiQuads({d}, fixedLineSize)) {
        EXPECT_GT(q.rect.width, 0.0f);
        EXPECT_LE(q.rect.xMax(), 8.0f);
    }
}

TEST(MaterialLookTest, ShaderNamesAndPropertiesChooseHowToDraw) {
    // Without a material the look is lit, and the queue decides the blending.
    EXPECT_TRUE(materialLook(nullptr, RenderQueue::GEOMETRY).lit);
    EXPECT_EQ(materialLook(nullptr, RenderQueue::TRANSPARENT).blend, MaterialLook::Blend::Alpha);

    Material particles("Particles/Additive");
    // The tint is doubled just like a GUI colour: 0.25 gives 0.5, and 0.5 gives 1.
    particles.setColor("_TintColor", {0.5f, 0.25f, 0.5f, 0.5f});
    const MaterialLook spark = materialLook(&particles, particles.renderQueue());
    EXPECT_FALSE(spark.lit);
    EXPECT_EQ(spark.blend, MaterialLook::Blend::Additive);
    EXPECT_EQ(spark.color, glm::vec4(1.0f, 0.5f, 1.0f, 1.0f));

    Material leaves("Transparent/Cutout/Diffuse");
    // A cutout stays opaque and drops pixels by their alpha instead of blending. No cutoff is set
    // here, so 0.5 is the value used without one.
    leaves.setRenderQueue(RenderQueue::ALPHA_TEST);
    leaves.setMainTextureScale({4, 2});
    const MaterialLook cut = materialLook(&leaves, leaves.renderQueue());
    EXPECT_TRUE(cut.lit);
    EXPECT_EQ(cut.blend, MaterialLook::Blend::Opaque);
    EXPECT_FLOAT_EQ(cut.alphaCutoff, 0.5f);
    EXPECT_EQ(cut.uvScale, glm::vec2(4, 2));

    Material beacon("Self-Illumin/Diffuse");
    beacon.setColor("_EmissionColor", {0.2f, 0.1f, 0.0f, 1.0f});
    EXPECT_EQ(materialLook(&beacon, beacon.renderQueue()).emission, glm::vec3(0.2f, 0.1f, 0.0f));
}

}  // namespace
