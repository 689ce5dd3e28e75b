/*
 * Ties SDL's video subsystem and one hidden window to the lifetime of an object. The steps in SDL
 * that can fail happen in open, which builds the session only after both have succeeded. The
 * destructor then undoes them in reverse order.
 */
#include "engine/render/VideoSession.h"

#include "engine/Log.h"

#include <SDL.h>

namespace engine {

// Defined here so that the header needs no SDL types.
struct VideoSession::Window {
    SDL_Window* window = nullptr;
};

std::unique_ptr<VideoSession> VideoSession::open(int width, int height) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::error(std::string("Cannot start video: ") + SDL_GetError());
        return nullptr;
    }
    SDL_Window* window = SDL_CreateWindow("Tarnwick", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                                          SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window == nullptr) {
        Log::error(std::string("Cannot open a window: ") + SDL_GetError());
        // No session exists yet to do this in its destructor, and SDL counts starts, so each
        // successful one needs its own quit.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // The constructor is private, which make_unique could not reach.
    std::unique_ptr<VideoSession> session(new VideoSession());
    session->window_ = std::make_unique<Window>();
    session->window_->window = window;
    return session;
}

// The window must go while the video subsystem that made it is still running.
VideoSession::~VideoSession() {
    if (window_ && window_->window != nullptr) {
        SDL_DestroyWindow(window_->window);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::string VideoSession::driverName() const {
    const char* name = SDL_GetCurrentVideoDriver();
    // SDL gives null when no video driver is running, and a std::string must not be built from
    // null.
    return name != nullptr ? name : "";
}

int VideoSession::drawableWidth() const {
    int w = 0;
    int h = 0;
    // Asks for pixels rather than window units: a window 960 units wide on a display scaled by 2
    // reports 1920.
    SDL_GetWindowSizeInPixels(window_->window, &w, &h);
    return w;
}

int VideoSession::drawableHeight() const {
    int w = 0;
    int h = 0;
    SDL_GetWindowSizeInPixels(window_->window, &w, &h);
    return h;
}

}  // namespace engine
