/*
 * Builds texture records and guards their pixel buffer, which is either empty or exactly as long
 * as the size demands.
 */
#include "engine/render/Texture.h"

namespace engine {

// Negative sizes become 0, so the casts to size_t in setPixels cannot wrap to huge numbers.
Texture::Texture(std::string path, int width, int height)
    : path_(std::move(path)), width_(width < 0 ? 0 : width), height_(height < 0 ? 0 : height) {}

// Widening before multiplying avoids int overflow. The revision rises only when a buffer is
// accepted, so a changed number means new pixels.
bool Texture::setPixels(std::vector<std::uint8_t> pixels) {
    if (pixels.size() != static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4u) {
        return false;
    }
    pixels_ = std::move(pixels);
    ++revision_;
    return true;
}

Texture Texture::makePlaceholder(std::string path) {
    constexpr int SIZE = 8;
    Texture texture(std::move(path), SIZE, SIZE);
    std::vector<std::uint8_t> pixels;
    pixels.reserve(SIZE * SIZE * 4);
    for (int y = 0; y < SIZE; ++y) {
        for (int x = 0; x < SIZE; ++x) {
            // Halving the coordinates makes cells of 2 × 2 pixels: x=2, y=0 sums to 1 and is
            // black, x=2, y=2 sums to 2 and is magenta.
            const bool magenta = ((x / 2) + (y / 2)) % 2 == 0;
            pixels.insert(pixels.end(), {static_cast<std::uint8_t>(magenta ? 255 : 0), 0,
                                         static_cast<std::uint8_t>(magenta ? 255 : 0), 255});
        }
    }
    texture.setPixels(std::move(pixels));
    texture.placeholder_ = true;
    return texture;
}

}  // namespace engine
