// Paints the program's icon for the desktop: a Volisk in flight over a sky-blue rounded square,
// at every size of the hicolor icon theme. Each size is painted at four times its size and
// halved twice, so the small ones stay crisp without a separate drawing.
//
// make_app_icons <output folder>   writes AppIcons/<N>x<N>/tarnwick.png
#include "ContentKit.h"

using namespace kit;

namespace {

constexpr int SIZES[] = {16, 24, 32, 48, 64, 128, 256, 512};

Image paintIcon(int size) {
    Image image(size * 4, size * 4);
    const Rgba skyTop = rgb(0x4aa8e8), skyBottom = rgb(0xbfe6ff);
    const Rgba rim = rgb(0xd8452b), face = rgb(0xff8a3d), shine = rgb(0xffd08a), dark = rgb(0x7a1e12);
    image.shade([&](float u, float v, float pixel, Rgba) {
        // The tile: a rounded square with a vertical sky gradient.
        const float tile = roundedBoxDistance(u, v, 0.92f, 0.92f, 0.28f);
        Rgba c = withAlpha(mix(skyBottom, skyTop, clamp01(v * 0.5f + 0.5f)), cover(tile, pixel));
        // Speed lines behind the disc.
        for (int i = 0; i < 3; ++i) {
            const float y = 0.05f - 0.17f * static_cast<float>(i);
            const float line = segmentDistance(u, v, -0.8f, y + 0.1f, -0.25f, y + 0.02f) - 0.035f;
            c = over(c, withAlpha(rgb(0xffffff), 0.75f * cover(line, pixel) * cover(tile, pixel)));
        }
        // The disc, seen from a little above: an ellipse with a rim, a face and a highlight.
        const float ex = (u - 0.12f) / 0.62f, ey = (v + 0.02f) / 0.3f;
        const float disc = (len(ex, ey) - 1.0f) * 0.3f;
        const float shadow = (len((u - 0.16f) / 0.62f, (v + 0.12f) / 0.3f) - 1.0f) * 0.3f;
        c = over(c, withAlpha(dark, 0.35f * cover(shadow, pixel * 3.0f) * cover(tile, pixel)));
        c = over(c, withAlpha(rim, cover(disc, pixel)));
        const float inner = (len(ex / 0.82f, (ey - 0.12f) / 0.7f) - 1.0f) * 0.25f;
        c = over(c, withAlpha(mix(face, shine, clamp01((v + 0.1f) * 3.0f)), cover(inner, pixel)));
        const float gleam = (len((u + 0.05f) / 0.2f, (v - 0.08f) / 0.06f) - 1.0f) * 0.06f;
        c = over(c, withAlpha(rgb(0xffffff), 0.8f * cover(gleam, pixel)));
        return c;
    });
    return image.halved().halved();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_app_icons <output folder>\n";
        return 2;
    }
    Writer out("make_app_icons", argv[1]);
    for (int size : SIZES) {
        out.png("AppIcons/" + std::to_string(size) + "x" + std::to_string(size) + "/tarnwick", paintIcon(size));
    }
    return out.finish();
}
