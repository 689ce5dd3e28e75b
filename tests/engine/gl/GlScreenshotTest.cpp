// A real frame under a virtual X display with Mesa's software renderer. The test runs itself
// again inside xvfb-run; that second run draws a small scene and writes a screenshot, which the
// first run then checks.
#include "engine/Engine.h"
#include "engine/EngineRegistration.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/gl/GlRenderer.h"
#include "engine/gl/GlWindow.h"
#include "engine/gl/PngImage.h"
#include "engine/gui/GuiText.h"
#include "engine/gui/GuiTexture.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SceneLighting.h"
#include "engine/render/Screen.h"

#include "engine/TempDataFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <utility>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

using namespace engine;

constexpr const char* CHILD_VARIABLE = "TARNWICK_GL_SCREENSHOT";
constexpr int WIDTH = 320;
constexpr int HEIGHT = 200;
// The GUI box, in pixels from the bottom-left corner, and one whose texture is missing.
constexpr float BOX_X = 12, BOX_Y = 10, BOX_W = 60, BOX_H = 30;
constexpr float MISSING_X = 250, MISSING_Y = 10, MISSING_SIZE = 40;

std::shared_ptr<Mesh> groundMesh() {
    auto mesh = std::make_shared<Mesh>("ground");
    mesh->setVertices({{-200, 0, -200}, {-200, 0, 200}, {200, 0, 200}, {200, 0, -200}});
    mesh->setNormals({{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}});
    mesh->setUvs({{0, 0}, {0, 40}, {40, 40}, {40, 0}});
    mesh->setTriangles({0, 1, 2, 0, 2, 3});
    return mesh;
}

// The child's part: draw and write the screenshot, or fail with what went wrong.
void drawScene(const std::string& file) {
    std::string error;
    GlWindowDef def;
    def.width = WIDTH;
    def.height = HEIGHT;
    GlWindowResult opened = GlWindow::open(def);
    ASSERT_TRUE(opened) << opened.error;
    // The ground's texture comes from a PNG file: two greens in a checker.
    TempDataFolder data;
    RgbaImage grassPicture{8, 8, {}};
    for (int i = 0; i < 64; ++i) {
        const bool light = ((i % 8) / 4 + (i / 8) / 4) % 2 == 0;
        grassPicture.pixels.insert(grassPicture.pixels.end(),
                                   {static_cast<std::uint8_t>(light ? 120 : 60), static_cast<std::uint8_t>(light ? 230 : 170), 50, 255});
    }
    std::filesystem::create_directories(data.path() / "Textures");
    ASSERT_TRUE(writePng((data.path() / "Textures/Grass.png").string(), grassPicture, error));
    Engine engine(EngineDef{data.path()});
    registerEngineAssetLoaders(engine);
    auto renderer = GlRenderer::create(*opened.window, error);
    ASSERT_NE(renderer, nullptr) << error;
    engine.setRenderBackend(renderer.get());

    SceneObject& cameraObject = engine.createObject("Main Camera");
    cameraObject.setTag(Camera::MAIN_CAMERA_TAG);
    cameraObject.transform().setPosition({0, 4, -20});
    cameraObject.transform().setEulerAngles({5, 0, 0});
    cameraObject.addComponent<Camera>();
    engine.createObject("Lighting").addComponent<SceneLighting>();

    SceneObject& ground = engine.createObject("Ground");
    ground.addComponent<MeshFilter>()->setMesh(groundMesh());
    auto grass = std::make_shared<Material>("Diffuse");
    grass->setMainTexture(engine.resources().load<Texture>("Textures/Grass"));
    ground.addComponent<MeshRenderer>()->setSharedMaterial(grass);

    auto red = std::make_shared<Texture>("Textures/Red", 4, 4);
    red->setPixels(std::vector<std::uint8_t>(4 * 4 * 4, 0));
    std::vector<std::uint8_t> pixels;
    for (int i = 0; i < 16; ++i) pixels.insert(pixels.end(), {230, 20, 20, 255});
    red->setPixels(pixels);
    SceneObject& box = engine.createObject("Box");
    box.transform().setLocalScale({0, 0, 0});
    box.transform().setPosition({0, 0, 1});
    GuiTexture* texture = box.addComponent<GuiTexture>();
    texture->setTexture(red);
    texture->setPixelInset({BOX_X, BOX_Y, BOX_W, BOX_H});
    SceneObject& missing = engine.createObject("Missing");
    missing.transform().setLocalScale({0, 0, 0});
    auto* placeholder = missing.addComponent<GuiTexture>();
    placeholder->setTexture(engine.resources().load<Texture>("Textures/NotThere"));
    placeholder->setPixelInset({MISSING_X, MISSING_Y, MISSING_SIZE, MISSING_SIZE});
    SceneObject& label = engine.createObject("Label");
    label.transform().setPosition({0.5f, 0.95f, 2});
    GuiText* text = label.addComponent<GuiText>();
    text->setText("Tarnwick");
    text->setAnchor(TextAnchor::UpperCenter);
    text->setFontSize(24);

    engine.runFrame(1.0 / 60.0);
    renderer->requestScreenshot(file);
    engine.runFrame(1.0 / 60.0);
    ASSERT_TRUE(renderer->lastScreenshot().has_value());
    EXPECT_EQ(renderer->lastScreenshot()->error, "");
    EXPECT_EQ(Screen::width(), opened.window->drawableWidth());
    EXPECT_GT(renderer->stats().drawCalls, 2);
    EXPECT_TRUE(opened.window->softwareRenderer()) << opened.window->rendererName();
    // A software rasteriser cannot afford a smoothing pass unless one is asked for by name.
    const char* forced = std::getenv("TARNWICK_SMOOTHING");
    EXPECT_EQ(renderer->smoothing() == GlRenderer::Smoothing::Off, forced == nullptr) << renderer->smoothingName();
}

struct CommandRun {
    int status = -1;
    std::string output;
};

CommandRun runCaptured(const std::string& command) {
    CommandRun run;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return run;
    std::array<char, 512> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) run.output += buffer.data();
    run.status = pclose(pipe);
    return run;
}

bool isSky(const std::uint8_t* p) { return p[2] > 150 && p[2] > p[0] + 20 && p[2] >= p[1]; }
bool isGrass(const std::uint8_t* p) { return p[1] > 80 && p[1] > p[0] + 30 && p[1] > p[2] + 30; }
bool isGuiRed(const std::uint8_t* p) { return p[0] > 180 && p[1] < 60 && p[2] < 60; }
bool isMagenta(const std::uint8_t* p) { return p[0] > 200 && p[1] < 60 && p[2] > 200; }

// The child's part when the driver offers less than OpenGL 3.3.
void expectNoContext() {
    GlWindowResult opened = GlWindow::open();
    EXPECT_FALSE(opened);
    EXPECT_EQ(opened.error.rfind("No OpenGL 3.3 core context", 0), 0u) << opened.error;
    EXPECT_NE(opened.error.find("--headless"), std::string::npos) << opened.error;
}

void expectSceneAndGui(const RgbaImage& image, const std::string& file);

TEST(GlScreenshotTest, FrameShowsSkyAboveGroundAndGuiOnTop) {
    if (const char* file = std::getenv(CHILD_VARIABLE)) {
        if (std::string(file) == "no-context") {
            expectNoContext();
        } else {
            drawScene(file);
        }
        return;
    }
    if (runCaptured("command -v xvfb-run").status != 0) {
        GTEST_SKIP() << "No display server can be started: xvfb-run is not installed (scripts/setup installs it)";
    }
    const std::string file =
        (std::filesystem::temp_directory_path() / ("tarnwick-gl-screenshot-" + std::to_string(getpid()) + ".png")).string();
    std::filesystem::remove(file);
    // Mesa's own allocations would show as leaks in a sanitizer build; only ours matter here.
    // The server must not reset when a client lets go (Xvfb does by default), or the window
    // opened after the renderer's probe may find it gone on a busy machine.
    // A display number of its own makes a clash with other tests' servers unlikely; xvfb-run
    // can still hand two starting servers the same one, so a run that finds no display is
    // tried again on another.
    auto command = [](const std::string& child, const std::string& extra, int attempt) {
        return std::string("env ") + CHILD_VARIABLE + "='" + child + "' " + extra +
               " ASAN_OPTIONS=detect_leaks=0 LIBGL_ALWAYS_SOFTWARE=1 LP_NUM_THREADS=2 "
               "xvfb-run -a -n " + std::to_string(100 + (getpid() + 277 * attempt) % 800) +
               " -s '-screen 0 640x480x24 -noreset' /proc/" + std::to_string(getpid()) +
               "/exe --gtest_filter=GlScreenshotTest.FrameShowsSkyAboveGroundAndGuiOnTop";
    };
    auto run = [&](const std::string& child, const std::string& extra) {
        CommandRun result;
        for (int attempt = 0; attempt < 3; ++attempt) {
            result = runCaptured(command(child, extra, attempt));
            const bool noServer = result.output.find("Xvfb failed to start") != std::string::npos ||
                                  result.output.find("No display") != std::string::npos;
            if (result.status == 0 || !noServer) break;
        }
        return result;
    };
    const CommandRun child = run(file, "");
    if (child.status != 0 && child.output.find("Xvfb failed to start") != std::string::npos) {
        GTEST_SKIP() << "No display server can be started (Xvfb failed to start):\n" << child.output;
    }
    ASSERT_EQ(child.status, 0) << child.output;
    RgbaImage image;
    std::string error;
    ASSERT_TRUE(readPng(file, image, error)) << error << "\n" << child.output;
    expectSceneAndGui(image, file);

    // Either smoothing pass, forced on the software rasteriser, changes the scene's edges only:
    // flat sky is left as it was, and the GUI (drawn after the pass) is not blurred at all.
    for (const char* mode : {"fxaa", "edge"}) {
        SCOPED_TRACE(mode);
        const std::string smoothedFile = file + "." + mode + ".png";
        const CommandRun smoothedRun = run(smoothedFile, std::string("TARNWICK_SMOOTHING=") + mode);
        ASSERT_EQ(smoothedRun.status, 0) << smoothedRun.output;
        RgbaImage smoothed;
        ASSERT_TRUE(readPng(smoothedFile, smoothed, error)) << error;
        ASSERT_EQ(smoothed.width, WIDTH);
        ASSERT_EQ(smoothed.height, HEIGHT);
        expectSceneAndGui(smoothed, smoothedFile);
        auto same = [&](int x, int y) { return std::equal(image.at(x, y), image.at(x, y) + 3, smoothed.at(x, y)); };
        // Its border rows and columns too: what lies off the frame is not read as black.
        for (const auto& [x, y] : {std::pair{WIDTH / 2, HEIGHT - 3}, std::pair{WIDTH / 2, HEIGHT - 1},
                                  std::pair{0, HEIGHT - 2}, std::pair{WIDTH - 1, HEIGHT - 2}}) {
            EXPECT_TRUE(same(x, y)) << "flat sky changed at " << x << "," << y << " in " << smoothedFile;
        }
        int changedGui = 0;
        for (int y = static_cast<int>(BOX_Y); y < static_cast<int>(BOX_Y + BOX_H); ++y) {
            for (int x = static_cast<int>(BOX_X); x < static_cast<int>(BOX_X + BOX_W); ++x) changedGui += !same(x, y);
        }
        EXPECT_EQ(changedGui, 0) << "the GUI is blurred in " << smoothedFile;
        int changed = 0;
        for (int y = 0; y < HEIGHT; ++y) {
            for (int x = 0; x < WIDTH; ++x) changed += !same(x, y);
        }
        EXPECT_GT(changed, WIDTH / 2) << "no edge smoothed in " << smoothedFile;
        if (!HasFailure()) std::filesystem::remove(smoothedFile);
    }

    // A driver below OpenGL 3.3 gives a clear error, not a crash.
    const CommandRun old = run("no-context", "MESA_GL_VERSION_OVERRIDE=3.0");
    EXPECT_EQ(old.status, 0) << old.output;

    // A failed check leaves the picture behind to be looked at.
    if (!HasFailure() && std::getenv("TARNWICK_KEEP_SCREENSHOT") == nullptr) std::filesystem::remove(file);
}

// What every picture of the scene shows, smoothed or not.
void expectSceneAndGui(const RgbaImage& image, const std::string& file) {
    ASSERT_EQ(image.width, WIDTH);
    ASSERT_EQ(image.height, HEIGHT);
    // Rows count from the bottom: the top rows are sky, the lowest ones ground.
    EXPECT_TRUE(isSky(image.at(WIDTH / 2, HEIGHT - 3))) << "no sky at the top of " << file;
    EXPECT_TRUE(isGrass(image.at(WIDTH / 2, 3))) << "no lit ground at the bottom of " << file;
    EXPECT_TRUE(isGrass(image.at(WIDTH - 20, 20))) << "no lit ground at the bottom of " << file;
    // The GUI box sits at its place from the bottom-left corner, over the ground.
    EXPECT_TRUE(isGuiRed(image.at(static_cast<int>(BOX_X + BOX_W / 2), static_cast<int>(BOX_Y + BOX_H / 2))))
        << "the GUI is not drawn over the 3D layer in " << file;
    EXPECT_FALSE(isGuiRed(image.at(static_cast<int>(BOX_X + BOX_W + 4), static_cast<int>(BOX_Y + BOX_H / 2))));
    // A missing texture shows as the magenta checker.
    int magenta = 0;
    for (int y = 0; y < static_cast<int>(MISSING_SIZE); ++y) {
        for (int x = 0; x < static_cast<int>(MISSING_SIZE); ++x) {
            magenta += isMagenta(image.at(static_cast<int>(MISSING_X) + x, static_cast<int>(MISSING_Y) + y));
        }
    }
    EXPECT_GT(magenta, static_cast<int>(MISSING_SIZE * MISSING_SIZE / 4)) << "no placeholder in " << file;
    // The ground is textured: its light and dark greens both show along a row.
    int lowest = 255, highest = 0;
    for (int x = 0; x < WIDTH; ++x) {
        const std::uint8_t* p = image.at(x, 60);
        EXPECT_TRUE(isGrass(p)) << x;
        lowest = std::min<int>(lowest, p[1]);
        highest = std::max<int>(highest, p[1]);
    }
    EXPECT_GT(highest - lowest, 30) << "the ground's texture does not show in " << file;
    // White text glyphs over the sky near the top centre.
    int bright = 0;
    for (int y = HEIGHT - 40; y < HEIGHT; ++y) {
        for (int x = WIDTH / 2 - 60; x < WIDTH / 2 + 60; ++x) {
            const std::uint8_t* p = image.at(x, y);
            if (p[0] > 235 && p[1] > 235 && p[2] > 235) ++bright;
        }
    }
    EXPECT_GT(bright, 20) << "no text drawn in " << file;
}

}  // namespace
