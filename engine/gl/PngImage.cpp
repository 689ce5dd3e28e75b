/*
 * Reads and writes PNG files through the stb libraries, converting between their top-first rows
 * and the bottom-first rows of RgbaImage. Both readers decode to four channels and pass the result
 * to take, which copies, frees and flips it. The writer flips a copy before encoding. Failures
 * come back as false with a text in error.
 */
#include "engine/gl/PngImage.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include <cstring>
#include <filesystem>
#include <limits>

namespace engine {

namespace {

// Swaps rows in place from the outside in, through one spare row. The middle row of an odd height
// stays where it is.
void flipRows(std::vector<std::uint8_t>& pixels, int width, int height) {
    const std::size_t row = static_cast<std::size_t>(width) * 4u;
    std::vector<std::uint8_t> scratch(row);
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* a = pixels.data() + static_cast<std::size_t>(y) * row;
        std::uint8_t* b = pixels.data() + static_cast<std::size_t>(height - 1 - y) * row;
        std::memcpy(scratch.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, scratch.data(), row);
    }
}

// Takes over the decoder's buffer and frees it once copied, so callers must not use data
// afterwards. On a failed decode, image keeps what it held before.
bool take(stbi_uc* data, int w, int h, RgbaImage& image, std::string& error) {
    if (data == nullptr) {
        error = stbi_failure_reason() != nullptr ? stbi_failure_reason() : "cannot decode";
        return false;
    }
    image.width = w;
    image.height = h;
    image.pixels.assign(data, data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u);
    stbi_image_free(data);
    flipRows(image.pixels, w, h);
    return true;
}

}  // namespace

bool writePng(const std::string& file, const RgbaImage& image, std::string& error) {
    // The buffer must match the size exactly, since the encoder trusts the width and height and
    // would read past the end of a shorter one.
    if (image.empty() || image.pixels.size() != static_cast<std::size_t>(image.width) * image.height * 4u) {
        error = "no pixels to write";
        return false;
    }
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(file).parent_path();
    // The error code is not checked: a folder that cannot be made shows up as a failed write
    // below.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    // The caller's image is const and must stay bottom-first, so the flip works on a copy.
    std::vector<std::uint8_t> top = image.pixels;
    flipRows(top, image.width, image.height);
    if (stbi_write_png(file.c_str(), image.width, image.height, 4, top.data(), image.width * 4) == 0) {
        error = "cannot write " + file;
        return false;
    }
    return true;
}

bool readPng(const std::string& file, RgbaImage& image, std::string& error) {
    int w = 0, h = 0, channels = 0;
    // The 4 asks for RGBA whatever the file holds; channels receives the file's own count and is
    // not used.
    stbi_uc* data = stbi_load(file.c_str(), &w, &h, &channels, 4);
    if (!take(data, w, h, image, error)) {
        error = file + ": " + error;
        return false;
    }
    return true;
}

bool decodePng(const std::uint8_t* data, std::size_t size, RgbaImage& image, std::string& error) {
    // The decoder takes its length as an int, so a larger size would be changed by the cast below.
    if (size > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        error = "too large";
        return false;
    }
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &channels, 4);
    return take(pixels, w, h, image, error);
}

}  // namespace engine
