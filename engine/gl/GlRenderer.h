#pragma once

#include "engine/RenderBackend.h"
#include "engine/gl/PngImage.h"
#include "engine/render/FrameBuilder.h"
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

// Draws the frame description (buildRenderFrame) into a GlWindow with OpenGL 3.3 core: each
// camera (by depth) clears to its sky, colour or depth, draws its opaque meshes and 3D texts,
// the sky where nothing covers it, the transparent ones back to front, all with the sun,
// ambient light and fog the frame carries, then its trails, particles and glows; the GUI goes
// on top in screen pixels. Edges are smoothed where the window asks for it and the device is
// fast: the scene goes into a 4× multisampled off-screen buffer, resolved onto the window
// before the GUI. A software rasteriser draws straight on the window, unsmoothed, to hold
// its frame rate. TARNWICK_SMOOTHING=msaa, fxaa (an FXAA pass over a plain off-screen buffer),
// edge (a cheaper five-fetch edge blend in the same place) or off in the environment overrides
// the choice, for comparing them. The passes over the off-screen buffer run before the GUI,
// so its text stays crisp.
// The frame is presented at the end of render(). It looks at no
// component itself, so what it draws is what a headless run's frame holds.
// Front faces wind clockwise as seen (as Mesh::recalculateNormals has them); back faces are
// not drawn unless the material says so (see MaterialLook).
//
//     GlWindowResult opened = GlWindow::open({.width = 1136, .height = 640});
//     if (!opened) { report(opened.error); /* and offer --headless */ }
//     std::string error;
//     auto renderer = GlRenderer::create(*opened.window, error);
//     engine.setRenderBackend(renderer.get());
//     while (opened.window->pollEvents()) engine.runFrame(seconds);
class GlRenderer : public RenderBackend {
public:
    // Builds the shaders. Null, with the reason, when they cannot be built. The engine's
    // components and asset loaders are the program's to register (registerEngineComponents,
    // registerEngineAssetLoaders).
    static std::unique_ptr<GlRenderer> create(GlWindow& window, std::string& error);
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

    enum class Smoothing { Off, Multisample, Fxaa, EdgeBlend };
    Smoothing smoothing() const;
    // "4x multisampling", "FXAA", "edge blend" or "no smoothing".
    std::string smoothingName() const;

    const RenderFrame& lastFrame() const { return frame_; }
    const GlFrameStats& stats() const { return stats_; }

private:
    struct Impl;
    explicit GlRenderer(GlWindow& window);

    // The passes of a frame, in the order render() runs them.
    void clearScreen(int width, int height);
    // Puts the off-screen scene on the window: a multisample resolve, or the FXAA or edge blend
    // pass.
    void resolveScene(int width, int height);
    // Viewport, scissor and clear of one camera; false when its rectangle is empty.
    bool beginCamera(const CameraPass& pass);
    // The pass's draws up to its first transparent one, and from there on.
    void drawOpaque(const CameraPass& pass);
    void drawSky(const CameraPass& pass);
    void drawTransparent(const CameraPass& pass);
    void drawEffects(const CameraPass& pass);
    void drawGui(int width, int height);
    void writeScreenshot();
    void finishFrame(const Engine& engine);

    void drawScene(const CameraPass& pass, std::size_t begin, std::size_t end);
    void drawMesh(const SceneDraw& draw);
    // The mesh itself, or its far look while it is small on screen.
    std::shared_ptr<const Mesh> chooseLook(const SceneDraw& draw) const;
    void drawText3D(const SceneDraw& draw);
    // Where the opaque draws end and the transparent ones begin.
    static std::size_t firstTransparentDraw(const CameraPass& pass);

    GlWindow& window_;
    std::unique_ptr<Impl> impl_;
    RenderFrame frame_;
    FrameBuilder builder_;  // keeps frame_ up to date from frame to frame
    GlFrameStats stats_;
    std::string pendingScreenshot_;
    std::optional<ScreenshotResult> lastScreenshot_;
    std::string screenshotFolder_ = ".";
};

}  // namespace engine
