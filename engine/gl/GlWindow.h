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
    // 4× multisampling; the slow-device path turns it off.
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
    // HiDPI screens). The GUI is laid out against the drawable size.
    int width() const;
    int height() const;
    int drawableWidth() const;
    int drawableHeight() const;

    bool fullscreen() const;
    void setFullscreen(bool fullscreen);
    void toggleFullscreen() { setFullscreen(!fullscreen()); }

    // Samples per pixel actually granted (0 or 1: none).
    int samples() const { return samples_; }
    bool vsync() const { return vsync_; }
    void setVsync(bool on);
    std::string rendererName() const;
    // Mesa's software rasterisers (llvmpipe, softpipe): multisampling costs them several
    // milliseconds a frame, so a game that finds itself on one takes the slow-device path.
    bool softwareRenderer() const;

    void swapBuffers();

private:
    GlWindow() = default;

    struct Handles;
    std::unique_ptr<Handles> handles_;
    std::vector<std::pair<int, EventListener>> listeners_;
    int nextListenerId_ = 0;
    int samples_ = 0;
    bool vsync_ = false;
    bool closeRequested_ = false;
    bool screenshotRequested_ = false;
};

}  // namespace engine
