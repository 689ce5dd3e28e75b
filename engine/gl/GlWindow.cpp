/*
 * Opens an SDL window with an OpenGL 3.3 core context, feeds its events to the program and keeps
 * its size, fullscreen and vsync state. open() goes step by step from video system to window,
 * context and version check, and reports the first failure as text instead of a window. After that
 * pollEvents() drains the queue once per call: handleEvent() updates the window's own flags and
 * sizes, then passes the event to the listeners. The GL queries and the swap interval depend on
 * the context that open() made current.
 */
#include "engine/gl/GlWindow.h"

#include "engine/Log.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <epoxy/gl.h>
#ifdef TARNWICK_HAVE_X11
#include <X11/Xlib.h>
#endif

#include <algorithm>

namespace engine {

namespace {

// Begins with a semicolon because open() appends it straight to the end of its error messages.
constexpr const char* HEADLESS_HINT = "; run with --headless to play without a window";

// Must run before SDL_CreateWindow, since SDL chooses the window's pixel format from these
// attributes. The window itself gets no multisampling: the renderer smooths in an off-screen
// buffer.
void setContextAttributes() {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
}

// The size X11 gives the window, which is what is drawn into and what mouse positions are
// relative to; false where the window is not an X11 one.
bool x11WindowSize(SDL_Window* window, int& width, int& height) {
#ifdef TARNWICK_HAVE_X11
    SDL_SysWMinfo info;
    // SDL reads this version to know which layout of the struct the caller was built with, so it
    // has to be filled in before the query.
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return false;
    ::Window root = 0;
    int x = 0, y = 0;
    unsigned w = 0, h = 0, border = 0, depth = 0;
    // Xlib returns 0 on failure, when w and h hold nothing usable.
    if (XGetGeometry(info.info.x11.display, info.info.x11.window, &root, &x, &y, &w, &h, &border, &depth) == 0) {
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return width > 0 && height > 0;
#else
    (void)window;
    (void)width;
    (void)height;
    return false;
#endif
}

}  // namespace

// Owns one start of the video subsystem along with the window and context. It is created only
// after SDL_InitSubSystem succeeded, so each early return in open() past that point undoes exactly
// what was done.
struct GlWindow::Handles {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;

    ~Handles() {
        // Reverse order of creation: the context goes before the window it was made for, and the
        // video system last.
        if (context != nullptr) SDL_GL_DeleteContext(context);
        if (window != nullptr) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

GlWindowResult GlWindow::open(const GlWindowDef& def) {
    GlWindowResult result;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        result.error = std::string("No display: the video system cannot start (") + SDL_GetError() + ")" + HEADLESS_HINT;
        return result;
    }
    // Without a display SDL falls back to drawing off screen, where nobody would see the game;
    // that is only right when it was asked for by name.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && (asked == nullptr || driver != asked)) {
        // No Handles exists yet to do this, so the start above is balanced by hand.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        result.error = "No display: there is no X11 or Wayland display to open a window on (set DISPLAY, or run under "
                       "xvfb-run)" + std::string(HEADLESS_HINT);
        return result;
    }
    auto handles = std::make_unique<Handles>();
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (def.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    flags |= def.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    // A zero or negative size asked for becomes 1.
    const int width = std::max(def.width, 1);
    const int height = std::max(def.height, 1);

    setContextAttributes();
    handles->window =
        SDL_CreateWindow(def.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (handles->window != nullptr) {
        handles->context = SDL_GL_CreateContext(handles->window);
        if (handles->context == nullptr) {
            SDL_DestroyWindow(handles->window);
            // Cleared so that the check below covers both failures and Handles does not destroy
            // the window a second time.
            handles->window = nullptr;
        }
    }
    if (handles->window == nullptr) {
        result.error = std::string("No OpenGL 3.3 core context: cannot open a window with one (") + SDL_GetError() +
                       ")" + HEADLESS_HINT;
        return result;
    }
    // epoxy_gl_version() and the later GL calls ask the current context, so this has to come
    // first.
    if (SDL_GL_MakeCurrent(handles->window, handles->context) != 0) {
        result.error =
            std::string("No OpenGL 3.3 core context: cannot make it current (") + SDL_GetError() + ")" + HEADLESS_HINT;
        return result;
    }
    // epoxy gives major * 10 + minor: 3.3 is 33, and a driver giving 21 is reported as version
    // 2.1. OpenGL ES is turned down whatever its number.
    const int version = epoxy_gl_version();
    if (version < 33 || epoxy_is_desktop_gl() == 0) {
        result.error = "No OpenGL 3.3 core context: the driver gives version " + std::to_string(version / 10) + "." +
                       std::to_string(version % 10) + HEADLESS_HINT;
        return result;
    }

    std::unique_ptr<GlWindow> window(new GlWindow());
    // The handles move in first because refreshSize() reads the window through them.
    window->handles_ = std::move(handles);
    window->smoothing_ = def.multisample;
    window->refreshSize();
    window->setVsync(def.vsync);
    Log::info("Window " + std::to_string(window->drawableWidth()) + "x" + std::to_string(window->drawableHeight()) +
              " on " + window->rendererName());
    result.window = std::move(window);
    return result;
}

GlWindow::~GlWindow() = default;

// Handles everything queued before answering, so events that follow a close request still reach
// the listeners.
bool GlWindow::pollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) handleEvent(event);
    return !closeRequested_;
}

void GlWindow::handleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT: closeRequested_ = true; break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) closeRequested_ = true;
            // Refreshed on every window event rather than on resizes alone, which also picks up
            // fullscreen switches and sizes the window manager chose.
            refreshSize();
            break;
        case SDL_KEYDOWN:
            // Key repeats are ignored, or holding F11 would flip the window back and forth.
            if (event.key.repeat == 0 && event.key.keysym.sym == SDLK_F11) toggleFullscreen();
            if (event.key.repeat == 0 && event.key.keysym.sym == SDLK_F12) screenshotRequested_ = true;
            break;
        default: break;
    }
    // A listener may remove itself while it runs.
    const auto listeners = listeners_;
    // Listeners get every event, including those handled above. As the loop runs over a copy, one
    // added during it first hears the next event, and one removed during it may still hear this
    // one.
    for (const auto& entry : listeners) entry.second(event);
}

// Ids count upwards and are not reused, so an old id cannot remove a newer listener. An unknown id
// removes nothing.
int GlWindow::addEventListener(EventListener listener) {
    listeners_.emplace_back(++nextListenerId_, std::move(listener));
    return nextListenerId_;
}

void GlWindow::removeEventListener(int id) {
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

// Reading clears the request, so several presses of F12 between two calls give one screenshot.
bool GlWindow::takeScreenshotRequest() {
    const bool requested = screenshotRequested_;
    screenshotRequested_ = false;
    return requested;
}

void GlWindow::refreshSize() {
    SDL_Window* window = handles_->window;
    int w = 0, h = 0, dw = 0, dh = 0;
    if (x11WindowSize(window, w, h)) {
        // X11 has no scaled coordinates: the window's pixels are its drawable's.
        dw = w;
        dh = h;
    } else {
        SDL_GetWindowSize(window, &w, &h);
        SDL_GL_GetDrawableSize(window, &dw, &dh);
    }
    // Kept at 1 or more so that dividing by a size, as for an aspect ratio, stays defined.
    width_ = std::max(w, 1);
    height_ = std::max(h, 1);
    drawableWidth_ = std::max(dw, 1);
    drawableHeight_ = std::max(dh, 1);
}

void GlWindow::resize(int width, int height) {
    SDL_SetWindowSize(handles_->window, std::max(width, 1), std::max(height, 1));
    // The window manager may grant another size, or grant it later, so the real size is read back
    // here and again on the window events that follow.
    refreshSize();
}

bool GlWindow::fullscreen() const {
    // The desktop fullscreen flag contains this bit, so the test holds for both kinds of
    // fullscreen.
    return (SDL_GetWindowFlags(handles_->window) & SDL_WINDOW_FULLSCREEN) != 0;
}

void GlWindow::setFullscreen(bool on) {
    if (SDL_SetWindowFullscreen(handles_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::warning(std::string("Cannot switch fullscreen: ") + SDL_GetError());
    }
    refreshSize();
}

// vsync_ records what the driver accepted, not what was asked: it stays false when both the
// adaptive and the plain interval are refused.
void GlWindow::setVsync(bool on) {
    if (!on) {
        SDL_GL_SetSwapInterval(0);
        vsync_ = false;
        return;
    }
    // Adaptive first: a late frame tears instead of waiting a whole refresh.
    vsync_ = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
}

std::string GlWindow::rendererName() const {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // glGetString gives null when no context is current.
    return name != nullptr ? name : "an unknown renderer";
}

bool GlWindow::softwareRenderer() const {
    const std::string name = rendererName();
    for (const char* soft : {"llvmpipe", "softpipe", "swrast"}) {
        // Searched as a substring because drivers add details after the name, as in "llvmpipe
        // (LLVM ...)". The match is case-sensitive.
        if (name.find(soft) != std::string::npos) return true;
    }
    return false;
}

// The back buffer's contents are undefined after the swap, so pixels have to be read before it.
void GlWindow::swapBuffers() { SDL_GL_SwapWindow(handles_->window); }

}  // namespace engine
