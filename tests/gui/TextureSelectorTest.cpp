/*
 * Checks how a texture path gets its variant suffix, how a missing variant is reported, and how a
 * TextureSelector places the loaded texture on its object when that object is activated. A loader
 * backed by a set of paths stands in for real files, so each test knows which variants exist. The
 * last test covers the screen type that Globals keeps. The slow-device query and the screen type
 * are static, so they carry over between scenes unless reset.
 */
#include "GuiTestScene.h"

#include "menu/gui/Globals.h"
#include "menu/gui/TextureSelector.h"

#include "engine/LogCapture.h"
#include "engine/Resources.h"
#include "engine/gui/GuiTexture.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using gui::TextureSelector;

// Textures that exist are the ones listed; every other path gives the engine's placeholder.
class TextureSelection : public testing::Test {
protected:
    explicit TextureSelection(int width = 960, int height = 640) : scene(width, height) {
        // The set is looked up at each load, not when the loader is registered.
        scene.engine.resources().setLoader<engine::Texture>([this](const std::string& path) {
            // A missing path yields a placeholder object, not null, so the selector has to
            // recognise placeholders to report a failure.
            if (available.count(path) == 0) return std::make_shared<engine::Texture>(engine::Texture::makePlaceholder(path));
            return std::make_shared<engine::Texture>(path, 64, 32);
        });
    }
    // The query is static and would otherwise answer for later tests.
    ~TextureSelection() override { TextureSelector::setSlowDeviceQuery(nullptr); }

    // Declared before scene, so it captures while the scene is built and until after it is gone.
    engine::LogCapture log;
    GuiTestScene scene;
    std::set<std::string> available{"Textures/gold_medal", "Textures/gold_medal_big", "Textures/gold_medal_slow"};
};

TEST_F(TextureSelection, SuffixBySpeedThenSize) {
    struct Case {
        bool considerPerformance, considerSize, slowDevice;
        int screenWidth;
        const char* expected;
    };
    // The first row has a slow device but ignores speed, so the plain path stays. In the last row
    // speed is considered but the device is not slow, so the choice falls through to size.
    const Case cases[] = {
        {false, false, true, 960, "Textures/gold_medal"},
        {false, true, false, 960, "Textures/gold_medal_big"},
        {false, true, false, 480, "Textures/gold_medal"},  // the reference screen is not high-res
        {true, false, true, 960, "Textures/gold_medal_slow"},
        {true, true, true, 960, "Textures/gold_medal_slow"},  // speed wins over size
        {true, true, false, 960, "Textures/gold_medal_big"},
    };
    for (const Case& c : cases) {
        // Each case gets its own screen in 3:2 format: 960 gives 640 high, 480 gives 320.
        GuiTestScene screen(c.screenWidth, c.screenWidth * 2 / 3);
        // The query stays installed after this iteration, so it captures its own copy.
        const bool slow = c.slowDevice;
        TextureSelector::setSlowDeviceQuery([slow] { return slow; });
        EXPECT_EQ(TextureSelector::selectTexturePath("Textures/gold_medal", c.considerPerformance, c.considerSize),
                  c.expected);
    }
}

TEST_F(TextureSelection, MissingTextureIsAFailure) {
    // The same flags succeed here, so the null below is due to the missing file alone.
    ASSERT_NE(TextureSelector::SelectAndLoadTexture("Textures/gold_medal", false, true), nullptr);
    EXPECT_EQ(TextureSelector::SelectAndLoadTexture("Textures/silver_medal", false, true), nullptr);
    // The log names the path with its suffix: the fixture's screen is 960 wide, so size adds
    // "_big" before loading.
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Failed to load texture: Textures/silver_medal_big"));
}

TEST_F(TextureSelection, PutsTheTextureOnItsElement) {
    // Created inactive so that the selector's fields are set before activation makes it load; on
    // an active object it could run with an empty path.
    engine::SceneObject& medal = scene.inactiveObject("medal");
    engine::GuiTexture& picture = *medal.addComponent<engine::GuiTexture>();
    picture.setPixelInset({8, 4, 32, 16});
    TextureSelector& selector = *medal.addComponent<TextureSelector>();
    selector.baseResourcePath = "Textures/gold_medal";
    selector.considerSize = true;
    medal.setActive(true);
    ASSERT_NE(picture.texture(), nullptr);
    EXPECT_EQ(picture.texture()->path(), "Textures/gold_medal_big");
    // All four values double, offsets as well as size: (8, 4, 32, 16) becomes (16, 8, 64, 32).
    EXPECT_EQ(picture.pixelInset(), glm::vec4(16, 8, 64, 32));

    // On a rendered object the texture becomes its material's main texture.
    engine::SceneObject& sign = scene.inactiveObject("sign");
    engine::MeshRenderer& renderer = *sign.addComponent<engine::MeshRenderer>();
    renderer.setSharedMaterial(std::make_shared<engine::Material>());
    // Neither consideration is switched on here, so the plain path is expected even on this
    // high-res screen.
    sign.addComponent<TextureSelector>()->baseResourcePath = "Textures/gold_medal";
    sign.setActive(true);
    ASSERT_NE(renderer.material(), nullptr);
    ASSERT_NE(renderer.material()->mainTexture(), nullptr);
    EXPECT_EQ(renderer.material()->mainTexture()->path(), "Textures/gold_medal");

    // A missing variant leaves the element as it was.
    engine::SceneObject& other = scene.inactiveObject("other");
    engine::GuiTexture& untouched = *other.addComponent<engine::GuiTexture>();
    other.addComponent<TextureSelector>()->baseResourcePath = "Textures/nothing";
    other.setActive(true);
    EXPECT_EQ(untouched.texture(), nullptr);

    engine::SceneObject& bare = scene.inactiveObject("bare");
    bare.addComponent<TextureSelector>()->baseResourcePath = "Textures/gold_medal";
    bare.setActive(true);
    // With nothing to put the texture on, activation logs an error naming the object, though the
    // texture itself exists.
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "\"bare\" needs a GUI texture or a renderer"));
}

TEST(ScreenTypeOfTheEngine, ResolvedOnceAndCached) {
    engine::LogCapture log;
    GuiTestScene scene(2960, 1440);
    EXPECT_EQ(gui::Globals::getScreenType(), gui::ScreenType::SamsungGalaxyS9);
    EXPECT_TRUE(gui::Globals::isHighResScreenType());
    engine::Screen::setSize(480, 320);
    EXPECT_EQ(gui::Globals::getScreenType(), gui::ScreenType::SamsungGalaxyS9) << "resolved once per run";
    // Counted after all three queries, so resolving again with a log line would raise it.
    EXPECT_EQ(log.count(engine::LogLevel::Info), 2);

    // Drops the type kept from the 2960 by 1440 screen; the size is now 480 by 320.
    gui::Globals::screenType = gui::ScreenType::_Uninitialized;
    EXPECT_FALSE(gui::Globals::isHighResScreenType());
}

}  // namespace
