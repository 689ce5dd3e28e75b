#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// RGBA8 pixels, bottom row first (as OpenGL reads and draws them).
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    bool empty() const { return width <= 0 || height <= 0; }
    // Row y counted from the bottom.
    const std::uint8_t* at(int x, int y) const {
        return pixels.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4u;
    }
};

// Writes a PNG (top row first, as image files have it). False with the reason.
bool writePng(const std::string& file, const RgbaImage& image, std::string& error);
// Reads any PNG as RGBA8. False with the reason.
bool readPng(const std::string& file, RgbaImage& image, std::string& error);
// The same from a PNG held in memory.
bool decodePng(const std::uint8_t* data, std::size_t size, RgbaImage& image, std::string& error);

}  // namespace engine
