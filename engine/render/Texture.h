#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// A texture known by its resource path. The engine keeps its size and, for textures made at
// run time, the RGBA8 pixels; a drawing backend decodes files itself and keeps its own object
// under handle(). A placeholder stands in for a texture that could not be found.
class Texture {
public:
    Texture(std::string path, int width, int height);

    const std::string& path() const { return path_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // Absolute file the texture was found at; empty for run-time and placeholder textures.
    const std::string& file() const { return file_; }
    void setFile(std::string file) { file_ = std::move(file); }

    bool isPlaceholder() const { return placeholder_; }

    // Row-major RGBA8, bottom row first, width × height × 4 bytes; empty when the pixels live
    // in the file. Setting pixels of a wrong length is refused.
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    bool setPixels(std::vector<std::uint8_t> pixels);
    std::uint64_t revision() const { return revision_; }

    // The drawing backend's object for this texture (0: none yet).
    std::uint32_t handle() const { return handle_; }
    void setHandle(std::uint32_t handle) { handle_ = handle; }

    // An 8 × 8 magenta and black checker: plainly visible when something is missing.
    static Texture makePlaceholder(std::string path);

private:
    std::string path_;
    std::string file_;
    int width_;
    int height_;
    bool placeholder_ = false;
    std::vector<std::uint8_t> pixels_;
    std::uint64_t revision_ = 0;
    std::uint32_t handle_ = 0;
};

}  // namespace engine
