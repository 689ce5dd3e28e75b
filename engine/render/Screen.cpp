/*
 * Keeps one screen size for the whole process, starting at the defaults until setSize replaces it.
 */
#include "engine/render/Screen.h"

#include <algorithm>

namespace engine {

namespace {
int screenWidth = Screen::DEFAULT_WIDTH;
int screenHeight = Screen::DEFAULT_HEIGHT;
}  // namespace

int Screen::width() { return screenWidth; }
int Screen::height() { return screenHeight; }
glm::vec2 Screen::size() { return {static_cast<float>(screenWidth), static_cast<float>(screenHeight)}; }

// The floor of 1 keeps both sides usable as divisors: setSize(0, 600) stores 1 × 600.
void Screen::setSize(int width, int height) {
    screenWidth = std::max(width, 1);
    screenHeight = std::max(height, 1);
}

}  // namespace engine
