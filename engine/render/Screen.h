#pragma once

#include <glm/vec2.hpp>

namespace engine {

// The size in pixels of the screen the game is shown on: the window's drawable size, or the
// size a headless run was given. GUI elements are placed against it.
class Screen {
public:
    static constexpr int DEFAULT_WIDTH = 960;
    static constexpr int DEFAULT_HEIGHT = 640;

    static int width();
    static int height();
    static glm::vec2 size();
    // Sizes below 1 pixel are taken as 1.
    static void setSize(int width, int height);
};

}  // namespace engine
