// Fullscreen and resizing on a virtual X display without a window manager, where SDL takes a
// fullscreen request as done although nobody carries it out. The test runs itself again inside
// xvfb-run; the child checks that the frame, the GUI's screen and a click all follow the size
// the window really has.
#ifdef TARNWICK_HAVE_X11
#include "app/DesktopInput.h"

#include "engine/Engine.h"
#include "engine/EngineRegistration.h"
#include "engine/SceneObject.h"
#include "engine/gl/GlRenderer.h"
#include "engine/gl/GlWindow.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>
// After gtest: Xlib's macros (None, Bool) would break its headers.
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

namespace {

using namespace engine;

// Its presence in the environment marks the child process, which runs the checks instead of
// starting another child.
constexpr const char* CHILD_VARIABLE = "TARNWICK_DESKTOP_RESIZE";

// Asks the X server for the window's size instead of trusting SDL, whose own idea of it is what
// the test doubts. It gives 0 by 0 when there is no current window or SDL is not running on X11.
glm::ivec2 x11Size(GlWindow& window) {
    SDL_SysWMinfo info;
    // SDL requires the version to be filled in before the query, and refuses it otherwise.
    SDL_VERSION(&info.version);
    SDL_Window* sdl = SDL_GL_GetCurrentWindow();
    (void)window;
    if (sdl == nullptr || SDL_GetWindowWMInfo(sdl, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return {};
    ::Window root = 0;
    int x = 0, y = 0;
    unsigned w = 0, h = 0, border = 0, depth = 0;
    // Waits until the server has handled the requests sent so far, so the geometry read next
    // includes a resize just asked for.
    XSync(info.info.x11.display, False);
    XGetGeometry(info.info.x11.display, info.info.x11.window, &root, &x, &y, &w, &h, &border, &depth);
    return {static_cast<int>(w), static_cast<int>(h)};
}

// Queues a left button event as if it came from the window, with y counted from the top. It takes
// effect only once a later frame reads the event queue.
void click(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

void runChild() {
    GlWindowDef def;
    def.width = 400;
    def.height = 300;
    GlWindowResult opened = GlWindow::open(def);
    ASSERT_TRUE(opened) << opened.error;
    GlWindow& window = *opened.window;
    Engine engine;
    registerEngineAssetLoaders(engine);
    std::string error;
    auto renderer = GlRenderer::create(window, error);
    ASSERT_NE(renderer, nullptr) << error;
    engine.setRenderBackend(renderer.get());
    Input input;
    app::DesktopInput desktop(window, input);
    engine.setInputBackend(&desktop);
    SceneObject& cameraObject = engine.createObject("Main Camera");
    cameraObject.setTag(Camera::MAIN_CAMERA_TAG);
    cameraObject.addComponent<Camera>()->setClearFlags(ClearFlags::SolidColor);

    // A few frames let the X server and SDL settle whatever the last request did.
    auto settle = [&] {
        for (int i = 0; i < 5; ++i) {
            SDL_Delay(20);
            engine.runFrame(1.0 / 60.0);
        }
    };
    auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        settle();
        const glm::ivec2 real = x11Size(window);
        // A size of 0 means the X query failed, and comparing against it would prove nothing.
        ASSERT_GT(real.x, 0);
        EXPECT_EQ(glm::ivec2(window.drawableWidth(), window.drawableHeight()), real);
        EXPECT_EQ(glm::ivec2(engine::Screen::width(), engine::Screen::height()), real);
        // Must hold before the first camera is indexed. A failed ASSERT leaves only this lambda,
        // so the later checks still run.
        ASSERT_EQ(renderer->lastFrame().cameras.size(), 1u);
        EXPECT_EQ(renderer->lastFrame().cameras[0].projection.pixelRect, glm::vec4(0, 0, real.x, real.y));
        std::array<GLint, 4> viewport{};
        glGetIntegerv(GL_VIEWPORT, viewport.data());
        EXPECT_EQ(viewport, (std::array<GLint, 4>{0, 0, real.x, real.y}));
        // A click a quarter across and a quarter down lands there in the game's pixels.
        click(SDL_MOUSEBUTTONDOWN, real.x / 4, real.y / 4);
        engine.runFrame(1.0 / 60.0);
        ASSERT_EQ(input.touchCount(), 1);
        // Touch positions count y from the bottom. At 400 by 300 the click goes to (100, 75) and
        // the touch is expected at (100, 225).
        EXPECT_EQ(input.touches()[0].position, glm::vec2(real.x / 4, real.y - real.y / 4));
        // The release and two further frames let the touch end, so that the next check again finds
        // exactly one.
        click(SDL_MOUSEBUTTONUP, real.x / 4, real.y / 4);
        engine.runFrame(1.0 / 60.0);
        engine.runFrame(1.0 / 60.0);
    };
    check("as opened");
    window.toggleFullscreen();
    check("after the switch to fullscreen");
    window.toggleFullscreen();
    check("back in a window");
    window.resize(520, 330);
    check("resized");
    // No frame runs between these three calls, so the resize arrives while the window counts as
    // fullscreen and the check sees only the final state.
    window.toggleFullscreen();
    window.resize(300, 200);
    window.toggleFullscreen();
    check("resized while fullscreen");
}

// Runs a shell command and returns its wait status with everything it printed, errors included.
// The status is 0 only for a clean exit, and stays -1 when the command could not be started.
std::pair<int, std::string> runCaptured(const std::string& command) {
    std::pair<int, std::string> run{-1, ""};
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return run;
    std::array<char, 512> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) run.second += buffer.data();
    run.first = pclose(pipe);
    return run;
}

TEST(DesktopResizeTest, FrameScreenAndClicksFollowTheWindowsRealSize) {
    if (std::getenv(CHILD_VARIABLE) != nullptr) {
        runChild();
        return;
    }
    if (runCaptured("command -v xvfb-run").first != 0) {
        GTEST_SKIP() << "No display server can be started: xvfb-run is not installed (scripts/setup installs it)";
    }
    std::pair<int, std::string> child;
    // A display server can fail to start for passing reasons, so up to three attempts are made,
    // each beginning at another display number.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // The display number lies between 100 and 899 and depends on the process, which keeps
        // parallel runs apart: process 1234 tries 534, then 845, then 356. The -a option lets
        // xvfb-run move on if a number is taken. The /proc path uses this process's id, written
        // out before the shell starts, so it names this test program and not the shell; it stays
        // valid because the parent waits for the output.
        child = runCaptured(std::string("env ") + CHILD_VARIABLE +
                            "=1 ASAN_OPTIONS=detect_leaks=0 LIBGL_ALWAYS_SOFTWARE=1 LP_NUM_THREADS=2 "
                            "SDL_AUDIODRIVER=dummy xvfb-run -a -n " +
                            std::to_string(100 + (getpid() + 311 * attempt) % 800) +
                            " -s '-screen 0 800x600x24 -noreset' /proc/" + std::to_string(getpid()) +
                            "/exe --gtest_filter=DesktopResizeTest.*");
        const bool noServer = child.second.find("Xvfb failed to start") != std::string::npos ||
                              child.second.find("No display") != std::string::npos;
        // Only a missing display is worth another attempt. A failed check in the child ends the
        // loop at once, so a real failure is not hidden by repeating it.
        if (child.first == 0 || !noServer) break;
    }
    // Reached with this message only if the last attempt had no server either, which says nothing
    // about the code under test. Other failures go on to the expectation below, with the child's
    // output as the explanation.
    if (child.first != 0 && child.second.find("Xvfb failed to start") != std::string::npos) {
        GTEST_SKIP() << "No display server can be started:\n" << child.second;
    }
    EXPECT_EQ(child.first, 0) << child.second;
}

}  // namespace
#endif
