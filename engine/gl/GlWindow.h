#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

union SDL_Event;

namespace engine {

// Settings of a game window, with their defaults.
struct GlWindowDef {
    std::string title = "Tarnwick";
    int width = 1136;
    int height = 640;
    bool fullscreen = false;
    // Smoothed edges. The window's own framebuffer never has samples, so opening it needs
    // one try: the renderer smooths off screen (see GlRenderer).
    bool multisample = true;
    bool vsync = true;
    // Not shown on screen (tests and benchmarks under a virtual display still draw).
    bool hidden = false;
};

class GlWindow;

// What opening a window gave: the window, or why there is none. The error names what is
// missing (a display, an OpenGL 3.3 core context) and what to do instead.
struct GlWindowResult {
    std::unique_ptr<GlWindow> window;
    std::string error;

    explicit operator bool() const { return window != nullptr; }
};

// An SDL2 window with an OpenGL 3.3 core context made current on the calling thread. Window
// events (close, resize, F11 for fullscreen, F12 for a screenshot) are handled here; every
// event also goes to the listeners, so the desktop input can read the same queue.
class GlWindow {
public:
    static GlWindowResult open(const GlWindowDef& def = {});
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    // Drains the event queue. Returns false once the window was asked to close.
    bool pollEvents();
    // Handles one event as pollEvents does (for a caller that polls SDL itself).
    void handleEvent(const SDL_Event& event);

    using EventListener = std::function<void(const SDL_Event&)>;
    // Returns an id for removeEventListener.
    int addEventListener(EventListener listener);
    void removeEventListener(int id);

    bool closeRequested() const { return closeRequested_; }
    void requestClose() { closeRequested_ = true; }

    // Set by F12; the renderer takes it and writes the next frame to a PNG.
    bool takeScreenshotRequest();
    void requestScreenshot() { screenshotRequested_ = true; }

    // The window's size in screen coordinates, and the drawable size in pixels (larger on
    // HiDPI screens), as the window really has them: read again on every window event and
    // fullscreen switch, because SDL takes a fullscreen or resize request as done before (or
    // even when no window manager ever carries it out). The GUI is laid out against the
    // drawable size.
    int width() const { return width_; }
    int height() const { return height_; }
    int drawableWidth() const { return drawableWidth_; }
    int drawableHeight() const { return drawableHeight_; }
    // Asks for a new size in screen coordinates (as a player's dragging would).
    void resize(int width, int height);

    bool fullscreen() const;
    void setFullscreen(bool fullscreen);
    void toggleFullscreen() { setFullscreen(!fullscreen()); }

    // Whether smoothed edges were asked for.
    bool smoothing() const { return smoothing_; }
    bool vsync() const { return vsync_; }
    void setVsync(bool on);
    std::string rendererName() const;
    // Mesa's software rasterisers (llvmpipe, softpipe): multisampling costs them several
    // milliseconds a frame, so a game that finds itself on one takes the slow-device path.
    bool softwareRenderer() const;

    void swapBuffers();

private:
    GlWindow() = default;
    void refreshSize();

    struct Handles;
    std::unique_ptr<Handles> handles_;
    std::vector<std::pair<int, EventListener>> listeners_;
    int nextListenerId_ = 0;
    int width_ = 1;
    int height_ = 1;
    int drawableWidth_ = 1;
    int drawableHeight_ = 1;
    bool smoothing_ = false;
    bool vsync_ = false;
    bool closeRequested_ = false;
    bool screenshotRequested_ = false;
};

}  // namespace engine
