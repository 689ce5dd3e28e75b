#pragma once

#include "engine/RenderBackend.h"
#include "engine/gl/PngImage.h"
#include "engine/render/RenderFrame.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace engine {

class Engine;
class GlWindow;

// What the last frame cost.
struct GlFrameStats {
    int drawCalls = 0;
    std::size_t triangles = 0;
};

// Draws the engine's scene into a GlWindow with OpenGL 3.3 core: each camera (by depth) clears
// to its sky, colour or depth, draws its meshes and 3D texts in drawing order with the sun,
// ambient light and fog of the scene's SceneLighting, then its particles, trails and glows;
// the GUI goes on top in screen pixels. The frame is presented at the end of render().
// Front faces wind clockwise as seen (as Mesh::recalculateNormals has them); back faces are
// not drawn unless the material says so (see MaterialLook).
//
//     GlWindowResult opened = GlWindow::open({.width = 1136, .height = 640});
//     if (!opened) { report(opened.error); /* and offer --headless */ }
//     std::string error;
//     auto renderer = GlRenderer::create(engine, *opened.window, error);
//     engine.setRenderBackend(renderer.get());
//     while (opened.window->pollEvents()) engine.runFrame(seconds);
class GlRenderer : public RenderBackend {
public:
    // Registers the render and effect asset loaders and components (like NullRenderer does)
    // and builds the shaders. Null, with the reason, when they cannot be built.
    static std::unique_ptr<GlRenderer> create(Engine& engine, GlWindow& window, std::string& error);
    ~GlRenderer() override;

    void render(Engine& engine) override;

    // The next frame drawn is also written to this PNG file (as F12 does into the screenshot
    // folder). The outcome is logged and kept in lastScreenshot().
    void requestScreenshot(std::string file);
    struct ScreenshotResult {
        std::string file;
        std::string error;  // empty when written
    };
    const std::optional<ScreenshotResult>& lastScreenshot() const { return lastScreenshot_; }
    void setScreenshotFolder(std::string folder) { screenshotFolder_ = std::move(folder); }

    // The pixels of the frame being drawn; only meaningful inside render() or before the next
    // frame's drawing on a window that keeps its back buffer, so tests use screenshots instead.
    RgbaImage readPixels() const;

    const RenderFrame& lastFrame() const { return frame_; }
    const GlFrameStats& stats() const { return stats_; }

private:
    struct Impl;
    explicit GlRenderer(GlWindow& window);

    GlWindow& window_;
    std::unique_ptr<Impl> impl_;
    RenderFrame frame_;
    GlFrameStats stats_;
    std::string pendingScreenshot_;
    std::optional<ScreenshotResult> lastScreenshot_;
    std::string screenshotFolder_ = ".";
};

}  // namespace engine
