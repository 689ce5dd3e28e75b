#pragma once

#include <memory>
#include <string>

namespace engine {

// SDL's video subsystem started, with one hidden window open, for as long as the object lives.
// Windowed backends build on it; headless checks use it to prove that nothing measured or laid
// out depends on whether a window exists.
class VideoSession {
public:
    // Null (and the reason logged) when video cannot start, e.g. without a display.
    static std::unique_ptr<VideoSession> open(int width, int height);
    ~VideoSession();
    VideoSession(const VideoSession&) = delete;
    VideoSession& operator=(const VideoSession&) = delete;

    std::string driverName() const;
    // The window's drawable size in pixels (larger than its size on HiDPI screens).
    int drawableWidth() const;
    int drawableHeight() const;

private:
    VideoSession() = default;
    struct Window;
    std::unique_ptr<Window> window_;
};

}  // namespace engine
