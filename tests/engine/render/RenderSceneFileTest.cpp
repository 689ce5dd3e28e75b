/*
 * Runs scene, material and texture files through a real engine and checks what reaches the
 * renderer. Each test writes its files into a temporary data folder, builds an engine on that
 * folder and the fixture's component registry, and registers the asset loaders before loading
 * anything. The scene test then runs frames against a NullRenderer and inspects the last frame it
 * recorded. The material test asks the resources directly and reads the captured log.
 */
#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/EngineRegistration.h"
#include "engine/LogCapture.h"
#include "engine/gui/GuiText.h"
#include "engine/gui/GuiTexture.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/Screen.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

using namespace engine;
namespace fs = std::filesystem;

// A data folder of its own per test run, removed afterwards.
class RenderSceneFileTest : public ::testing::Test {
protected:
    // Components are registered before a test builds its engine on the registry. The screen size
    // is fixed because the expected rectangles below are worked out for 480 by 320.
    void SetUp() override {
        fs::create_directories(data());
        registerRenderComponents(registry_);
        Screen::setSize(480, 320);
    }
    // The screen size is static state shared by the whole test program, so it is put back for the
    // tests that follow.
    void TearDown() override {
        Screen::setSize(Screen::DEFAULT_WIDTH, Screen::DEFAULT_HEIGHT);
    }

    void write(const std::string& relative, const std::string& content) {
        const fs::path file = data() / relative;
        fs::create_directories(file.parent_path());
        // Binary mode keeps the zero and newline bytes of the PNG header unchanged. The temporary
        // stream closes at the end of the statement, so the content is on disk before anything
        // reads it.
        std::ofstream(file, std::ios::binary) << content;
    }
    // Just the signature and header chunk: all the engine reads of a texture file.
    void writePng(const std::string& relative, unsigned width, unsigned height) {
        // The explicit length of 16 is needed because the literal contains zero bytes and would
        // otherwise end at the first one. The chunk length 13 covers two sizes of four bytes and
        // the five bytes appended last.
        std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
        for (unsigned v : {width, height}) {
            // PNG stores numbers with the highest byte first, so a width of 64 is written as 0, 0,
            // 0, 64.
            for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<char>((v >> shift) & 0xff));
        }
        bytes.append("\x08\x06\0\0\0", 5);
        write(relative, bytes);
    }

    // One level below the temporary root, so a path that climbs out with ".." still lands inside
    // the folder that is removed afterwards.
    fs::path data() const { return root_ / "data"; }

    test_support::TempFolder root_{"tarnwick-render"};
    // Engines keep to the test bodies as locals and are gone before the registry they were given a
    // pointer to.
    ComponentRegistry registry_;
};

TEST_F(RenderSceneFileTest, SceneFileSetsCameraGuiAndMaterialFields) {
    writePng("Textures/star.png", 64, 32);
    write("Materials/Glass.json",
          R"({"shader": "Transparent/Diffuse", "colors": {"_TintColor": [0.5, 1, 0.25]},
              "mainTexture": "Textures/star", "mainTextureScale": [2, 1], "renderQueue": 3100})");
    write("scenes/hud.json", R"({"objects": [
        {"name": "MainCamera", "tag": "MainCamera", "components": [{"type": "Camera", "fields": {
            "fieldOfView": 45, "clearFlags": "SolidColor", "backgroundColor": "#336699", "cullingMask": -1,
            "depth": -1, "rect": [0, 0, 1, 1]}}]},
        {"name": "Star", "position": [0.5, 0.5, 2], "scale": [0, 0, 1], "components": [{"type": "GuiTexture", "fields": {
            "texture": "Textures/star", "pixelInset": [-32, -16, 64, 32], "color": [0.5, 0.5, 0.5, 0.25],
            "border": [4, 4, 2, 2]}}]},
        {"name": "Missing", "position": [0, 0, 1], "scale": [0, 0, 1], "components": [{"type": "GuiTexture", "fields": {
            "texture": "Textures/nothing", "pixelInset": [0, 0, 8, 8]}}]},
        {"name": "Title", "position": [0.5, 1, 3], "components": [{"type": "GuiText", "fields": {
            "text": "Tarnwick", "font": "Fonts/Title_24", "fontStyle": "Bold", "anchor": "UpperCenter",
            "alignment": "Center", "pixelOffset": [0, -10], "color": [1, 1, 0, 1], "lineSpacing": 1.2}}]},
        {"name": "Pane", "components": [{"type": "MeshRenderer", "fields": {"material": "Materials/Glass"}}]}
    ]})");

    LogCapture log;
    Engine engine(EngineDef{data(), 1, &registry_});
    registerEngineAssetLoaders(engine);
    NullRenderer renderer;
    engine.setRenderBackend(&renderer);
    ASSERT_TRUE(engine.loadScene("hud"));
    engine.runFrame(0.02);
    // The second frame draws the missing texture again, which gives the check for a single report
    // something to catch.
    engine.runFrame(0.02);

    const Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->fieldOfView(), 45.0f);
    EXPECT_EQ(camera->clearFlags(), ClearFlags::SolidColor);
    // The -1 in the scene file stands for all 32 bits set.
    EXPECT_EQ(camera->cullingMask(), 0xffffffffu);
    EXPECT_NEAR(camera->backgroundColor().b, 0x99 / 255.0f, 1e-6);

    const RenderFrame& frame = renderer.lastFrame();
    const GuiDraw* star = frame.findGui("Star");
    ASSERT_NE(star, nullptr);
    ASSERT_NE(star->texture, nullptr);
    EXPECT_EQ(star->texture->width(), 64);
    EXPECT_EQ(star->texture->height(), 32);
    EXPECT_FALSE(star->texture->isPlaceholder());
    // The position is a fraction of the screen and the inset is added in pixels: 0.5 * 480 - 32 =
    // 208 and 0.5 * 320 - 16 = 144.
    EXPECT_EQ(star->rect, (ScreenRect{208, 144, 64, 32}));
    EXPECT_FLOAT_EQ(star->color.a, 0.25f);
    EXPECT_EQ(star->borderLeft, 4);
    EXPECT_EQ(star->borderBottom, 2);

    // A missing texture draws as the placeholder and is reported once with its path.
    const GuiDraw* missing = frame.findGui("Missing");
    ASSERT_NE(missing, nullptr);
    ASSERT_NE(missing->texture, nullptr);
    EXPECT_TRUE(missing->texture->isPlaceholder());
    int reports = 0;
    for (const auto& line : log.lines()) reports += line.text.find("Textures/nothing") != std::string::npos;
    EXPECT_EQ(reports, 1);

    const GuiDraw* title = frame.findGuiText("Tarnwick");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->font.size(), 24);
    EXPECT_EQ(title->fontStyle, FontStyle::Bold);
    // The upper anchor pins the top edge: 1 * 320 - 10 = 310. The centre lies at 0.5 * 480 = 240.
    EXPECT_FLOAT_EQ(title->rect.yMax(), 310.0f);
    EXPECT_FLOAT_EQ(title->rect.center().x, 240.0f);
    // Drawing order follows z, not the order in the file: Star is listed first, but Missing has z
    // 1, Star 2 and Title 3.
    EXPECT_EQ(frame.gui.front().objectName, "Missing");
    EXPECT_EQ(frame.gui.back().objectName, "Title");

    const MeshRenderer* pane = engine.find("Pane")->getComponent<MeshRenderer>();
    ASSERT_NE(pane->sharedMaterial(), nullptr);
    const Material& glass = *pane->sharedMaterial();
    EXPECT_EQ(glass.renderQueue(), 3100);
    // The file gives three components; the alpha left out becomes 1.
    EXPECT_EQ(glass.color("_TintColor"), glm::vec4(0.5f, 1, 0.25f, 1));
    EXPECT_EQ(glass.mainTexture(), star->texture);  // loaded once, shared
    EXPECT_EQ(glass.mainTextureScale(), glm::vec2(2, 1));
}

TEST_F(RenderSceneFileTest, BadMaterialFilesAreRefusedWithTheirName) {
    struct Case {
        const char* content;
        const char* message;
    };
    const Case cases[] = {
        {R"({"shader": "Diffuse", "colour": {}})", "unknown key \"colour\""},
        {R"({"colors": {"_Color": [1, 0]}})", "colour \"_Color\""},
        {R"({"renderQueue": 2.5})", "\"renderQueue\""},
        {R"({"shader": )", "not valid JSON"},
    };
    Engine engine(EngineDef{data(), 1, &registry_});
    registerRenderAssetLoaders(engine);
    int n = 0;
    for (const Case& c : cases) {
        // Each case has its own file, Bad0 to Bad3, so a result kept under one name cannot answer
        // for the next.
        const std::string name = "Materials/Bad" + std::to_string(n++);
        write(name + ".json", c.content);
        // A new capture per case, so that a message from an earlier case cannot satisfy the
        // checks.
        LogCapture log;
        EXPECT_EQ(engine.resources().load<Material>(name), nullptr) << c.content;
        EXPECT_TRUE(log.contains(LogLevel::Error, name + ".json")) << c.content;
        EXPECT_TRUE(log.contains(LogLevel::Error, c.message)) << c.content;
    }
    // Nothing outside the data folder is read.
    write("../outside.json", R"({"shader": "Diffuse"})");
    // The file exists and uses a known key, so the null comes from the path.
    EXPECT_EQ(engine.resources().load<Material>("../outside"), nullptr);
    // Textures answer with the placeholder where materials answer with null, so the result can be
    // used directly.
    EXPECT_TRUE(engine.resources().load<Texture>("/etc/passwd")->isPlaceholder());
}

}  // namespace
