#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// The smaller levels of a mipmapped RGBA8 picture, each half the one before (rounded down,
// never under one pixel) down to 1x1, every pixel the rounded mean of the 2x2 block above it.
// Made here rather than by glGenerateMipmap: a software rasteriser compiles a shader for that
// at its first call, which costs the start-up more than all the halving it saves.
class MipChain {
public:
    struct Level {
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> pixels;
    };

    // Levels 1 and down of a width x height picture; none for a 1x1 one.
    static std::vector<Level> below(int width, int height, const std::uint8_t* pixels);
    // One level down.
    static Level halve(int width, int height, const std::uint8_t* pixels);
};

}  // namespace engine
