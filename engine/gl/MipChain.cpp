/*
 * Builds the smaller mip levels on the CPU by averaging blocks of four pixels. below feeds each
 * result of halve back in as the next source, so a 5x3 picture gives 2x1 and then 1x1.
 */
#include "engine/gl/MipChain.h"

#include <algorithm>
#include <cstddef>

namespace engine {

MipChain::Level MipChain::halve(int width, int height, const std::uint8_t* pixels) {
    Level out;
    out.width = std::max(width / 2, 1);
    out.height = std::max(height / 2, 1);
    out.pixels.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4u);
    // A side already one pixel long is not halved: its pixel is taken twice.
    const int stepX = width > 1 ? 1 : 0;
    const int stepY = height > 1 ? 1 : 0;
    auto at = [&](int x, int y) {
        return pixels + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4u;
    };
    std::uint8_t* to = out.pixels.data();
    for (int y = 0; y < out.height; ++y) {
        // An odd last row or column is left out: a width of 5 gives two pixels, read from columns
        // 0 to 3.
        const int y0 = y * 2;
        for (int x = 0; x < out.width; ++x) {
            const int x0 = x * 2;
            const std::uint8_t* a = at(x0, y0);
            const std::uint8_t* b = at(x0 + stepX, y0);
            const std::uint8_t* c = at(x0, y0 + stepY);
            const std::uint8_t* d = at(x0 + stepX, y0 + stepY);
            // Adding 2 rounds to nearest: 1, 2, 2, 2 gives 9 / 4 = 2, where plain division would
            // give 1 and darken every level.
            for (int k = 0; k < 4; ++k) *to++ = static_cast<std::uint8_t>((a[k] + b[k] + c[k] + d[k] + 2) / 4);
        }
    }
    return out;
}

std::vector<MipChain::Level> MipChain::below(int width, int height, const std::uint8_t* pixels) {
    std::vector<Level> levels;
    while (width > 1 || height > 1) {
        levels.push_back(halve(width, height, pixels));
        width = levels.back().width;
        height = levels.back().height;
        // Points into the newest level. halve has finished reading it before push_back can move
        // the levels, and it is set anew after each push.
        pixels = levels.back().pixels.data();
    }
    return levels;
}

}  // namespace engine
