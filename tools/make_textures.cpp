// Paints the landscape textures (ground, rock, water, sky) and the GUI icons.
//
// make_textures <output folder>
//   writes Textures/Terrain, Textures/Water, Textures/Sky and Textures/GUI under the output
//   folder. Ground, rock and water tile in both directions; skies tile around the horizon.


#include "ContentKit.h"

#include <functional>

using namespace kit;

namespace {

// ---------------------------------------------------------------------------------------------
// Tiling helpers

// Cellular noise on an n×n grid that wraps: distance to the nearest and second nearest
// feature point (in cell units) and the nearest cell's random value.
struct Cells {
    // f1 is at most f2, and they are equal where two cells meet, so f2 - f1 is zero on a border
    // and grows into the cell. The textures below draw cracks and light lines from that
    // difference.
    float f1, f2, id;
};

// Looks at the cell under the sample and its eight neighbours, placing one feature point in each
// from a generator seeded by the cell. Nothing is stored, so any texel can be computed on its own
// and the same inputs give the same result.
Cells cellular(float u, float v, int n, std::uint32_t seed) {
    const float x = u * static_cast<float>(n), y = v * static_cast<float>(n);
    const int cx = static_cast<int>(std::floor(x)), cy = static_cast<int>(std::floor(y));
    Cells out{1e9f, 1e9f, 0.0f};
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const int gx = cx + dx, gy = cy + dy;
            // The wrapped index only picks the seed, so cell -1 with n = 6 gets the same random
            // point as cell 5. The second modulo is needed because % keeps the sign of a negative
            // number in C++.
            const int wx = ((gx % n) + n) % n, wy = ((gy % n) + n) % n;
            Rng rng(seed ^ (static_cast<std::uint32_t>(wx) * 73856093u) ^ (static_cast<std::uint32_t>(wy) * 19349663u));
            rng.next();
            // The position uses the unwrapped cell, otherwise a neighbour across the tile's edge
            // would land a whole tile away. The draws have a fixed order of x, y, then id, and
            // changing it moves the points in every texture that uses cells.
            const float px = static_cast<float>(gx) + rng.range(0.1f, 0.9f);
            const float py = static_cast<float>(gy) + rng.range(0.1f, 0.9f);
            const float d = len(x - px, y - py);
            if (d < out.f1) {
                // The old nearest point becomes the second nearest. Without this step f2 would
                // miss it whenever a closer point turns up later in the loop.
                out.f2 = out.f1;
                out.f1 = d;
                out.id = rng.uniform();
            } else if (d < out.f2) {
                out.f2 = d;
            }
        }
    }
    return out;
}

// Shortest distance between two texel positions on a torus (both 0..1).
float wrappedDistance(float u0, float v0, float u1, float v1) {
    float du = std::fabs(u0 - u1), dv = std::fabs(v0 - v1);
    // On a wrapping axis two points are joined by two ways round, and the shorter one counts: 0.95
    // and 0.05 differ by 0.9, or by 0.1 across the edge. The shading in scatter can pass a
    // slightly negative centre, and a difference just over 1 still works because the result is
    // squared.
    du = std::min(du, 1.0f - du);
    dv = std::min(dv, 1.0f - dv);
    return std::sqrt(du * du + dv * dv);
}

// Scatters small round specks (flowers, pebbles, shells) that wrap across the edges.
void scatter(Image& image, std::uint32_t seed, int count, float minRadius, float maxRadius,
             const std::function<Rgba(Rng&)>& colour) {
    // One generator feeds all specks in turn, so the number of draws the colour callback makes
    // shifts the place and size of every later speck.
    Rng rng(seed);
    const float pixel = 1.0f / static_cast<float>(image.width());
    for (int i = 0; i < count; ++i) {
        const float cu = rng.uniform(), cv = rng.uniform();
        const float radius = rng.range(minRadius, maxRadius);
        const Rgba c = colour(rng);
        // Half the side of the square of texels to visit, with one texel to spare for the soft
        // edge. A radius of 0.006 on a 512 texel image gives 3.07 + 1, rounded up to 5. It is
        // taken from the width for both axes, which suits the square images used here.
        const int r = static_cast<int>(std::ceil((radius + pixel) * static_cast<float>(image.width())));
        const int px = static_cast<int>(cu * static_cast<float>(image.width()));
        const int py = static_cast<int>(cv * static_cast<float>(image.height()));
        for (int y = py - r; y <= py + r; ++y) {
            for (int x = px - r; x <= px + r; ++x) {
                // The loop may run past the border, so the texel index is wrapped and a speck cut
                // by the right edge continues on the left.
                const int wx = ((x % image.width()) + image.width()) % image.width();
                const int wy = ((y % image.height()) + image.height()) % image.height();
                const float tu = (static_cast<float>(wx) + 0.5f) / static_cast<float>(image.width());
                const float tv = (static_cast<float>(wy) + 0.5f) / static_cast<float>(image.height());
                const float k = cover(wrappedDistance(tu, tv, cu, cv) - radius, pixel * 1.5f);
                if (k > 0) {
                    // A little shading makes the specks round.
                    const float shade = 1.0f - 0.25f * clamp01(wrappedDistance(tu, tv, cu - radius * 0.3f, cv - radius * 0.3f) / radius);
                    // Blends over what is already there, so later specks cover earlier ones and
                    // the ground has to be filled before scatter is called.
                    image.at(wx, wy) = over(image.at(wx, wy), scale(c, shade), k);
                }
            }
        }
    }
}

// A relative change of brightness: 0 keeps the colour and -0.22 scales it by 0.78. Callers
// subtract 0.5 from a noise value first, so that the noise both lightens and darkens.
Rgba vary(const Rgba& c, float amount) { return scale(c, 1.0f + amount); }

// ---------------------------------------------------------------------------------------------
// Ground and rock

Image leisureGrass() {
    Image image(512, 512);
    const Rgba light = rgb(0x7ccf45), dark = rgb(0x3f9a2c), yellowish = rgb(0xa6d65a);
    image.fill([&](float u, float v, int, int) {
        // The multiplier of u and v goes together with the wrap argument, here 4 and 4, so the
        // noise repeats exactly where the tile does. Changing one without the other can leave a
        // visible seam.
        const float patches = tilingNoise(u * 4, v * 4, 4, 3, 1.0f);
        const float fine = tilingNoise(u * 64, v * 64, 64, 2, 5.0f);
        // The wrap of 32 fits both axes because 128 is four times 32. On 512 texels a noise cell
        // is 4 texels wide and 16 high, which gives the upright strokes.
        const float blades = tilingNoise(u * 128, v * 32, 32, 1, 9.0f);  // stretched: blade strokes
        Rgba c = mix(dark, light, smoothstep(0.25f, 0.75f, patches));
        c = mix(c, yellowish, smoothstep(0.62f, 0.8f, tilingNoise(u * 8, v * 8, 8, 2, 3.0f)) * 0.5f);
        return vary(c, (fine - 0.5f) * 0.25f + (blades - 0.5f) * 0.2f);
    });
    scatter(image, 11, 90, 0.0035f, 0.006f, [](Rng& rng) {
        // White is listed twice, so it comes up about twice as often as yellow or pink.
        static const int colours[] = {0xffffff, 0xfff36b, 0xffffff, 0xf7a8d8};
        return rgb(colours[rng.below(4)]);
    });
    return image;
}

// Builds stones from cells: the id gives a stone its own tone, f1 shades it outwards from its
// feature point, and f2 - f1 cuts the cracks. A cap colour with alpha 0, the default, leaves out
// the snow step.
Image rockTexture(int size, std::uint32_t seed, Rgba base, Rgba crack, Rgba highlight, int cellCount,
                  Rgba cap = {0, 0, 0, 0}) {
    Image image(size, size);
    image.fill([&](float u, float v, int, int) {
        const Cells cells = cellular(u, v, cellCount, seed);
        // The remainder keeps the noise offset small while still differing between rocks: seeds
        // 101, 301 and 401 give 4, 10 and 13.
        const float grain = tilingNoise(u * 32, v * 32, 32, 3, static_cast<float>(seed % 97));
        const float edge = smoothstep(0.0f, 0.12f, cells.f2 - cells.f1);  // 0 at a crack
        Rgba c = mix(scale(base, 0.85f + 0.3f * cells.id), highlight, smoothstep(0.55f, 0.9f, grain) * 0.35f);
        c = vary(c, (grain - 0.5f) * 0.35f);
        // Light from the top left: the stones' upper sides are brighter.
        c = vary(c, 0.12f * (0.5f - cells.f1) );
        // Comes after the tone and grain steps so that they do not change the colour in the middle
        // of a crack, where edge is 0 and the crack colour is taken as it is.
        c = mix(crack, c, edge);
        if (cap.a > 0) {
            // Snow lies on the upper part of each stone.
            const float top = tilingNoise(u * 4, v * 4, 4, 3, 13.0f);
            // Snow starts where the sum passes 0.5. At a stone's feature point f1 is 0 and adds
            // 0.2, so a noise value above 0.375 is enough, while at f1 = 0.5 it takes more than
            // 0.625. Multiplying by edge keeps the cracks free of snow.
            const float k = smoothstep(0.5f, 0.58f, top * 0.8f + (0.5f - cells.f1) * 0.4f) * edge;
            c = mix(c, cap, k);
        }
        return c;
    });
    return image;
}

// Layered desert rock: bands of reds and oranges, gently warped, tiling.
Image westernRock() {
    Image image(256, 256);
    const Rgba bands[] = {rgb(0xc4572e), rgb(0xdd7f45), rgb(0xa8432a), rgb(0xe8a25f), rgb(0xb94f2f), rgb(0xd06a3a)};
    image.fill([&](float u, float v, int, int) {
        const float warp = (tilingNoise(u * 4, v * 4, 4, 3, 2.0f) - 0.5f) * 0.15f;
        // Twelve bands fit in the tile and there are six colours, so the sequence runs exactly
        // twice and the bottom edge meets the top. Another band count has to remain a multiple of
        // six.
        const float t = (v + warp) * 12.0f;
        const float f = t - std::floor(t);
        const int i = static_cast<int>(std::floor(t)) % 6;
        // The warp can push t below zero near the top edge. For t = -0.5 the floor is -1, the
        // remainder stays -1, and adding 6 selects band 5, the same band that t = 11.5 selects at
        // the opposite edge.
        const int band = (i + 6) % 6;
        // The first four fifths of a band keep its own colour and the last fifth blends into the
        // next. The index wraps here too, so band 5 runs into band 0.
        Rgba c = mix(bands[band], bands[(band + 1) % 6], smoothstep(0.8f, 1.0f, f));
        const float grain = tilingNoise(u * 64, v * 16, 16, 3, 4.0f);
        c = vary(c, (grain - 0.5f) * 0.3f);
        // Thin dark seams between layers.
        c = vary(c, -0.25f * (1.0f - smoothstep(0.0f, 0.06f, f)));
        // The seam just applied is darkest where a band begins and is gone after 0.06 of it. A
        // band is 256 / 12, or about 21 texels high, so the seam is a little over one texel.
        return c;
    });
    return image;
}

Image westernGround() {
    Image image(512, 512);
    const Rgba sand = rgb(0xe0a462), dust = rgb(0xcf8a4c), pale = rgb(0xefc487);
    image.fill([&](float u, float v, int, int) {
        const float big = tilingNoise(u * 4, v * 4, 4, 3, 21.0f);
        const float fine = tilingNoise(u * 64, v * 64, 64, 2, 22.0f);
        Rgba c = mix(dust, sand, smoothstep(0.3f, 0.7f, big));
        c = mix(c, pale, smoothstep(0.65f, 0.85f, tilingNoise(u * 8, v * 8, 8, 2, 23.0f)) * 0.6f);
        // Dry cracks in places.
        const Cells cells = cellular(u, v, 10, 77);
        // The ten cells across the tile are about 51 texels wide, so a difference of 0.04 cells is
        // about two texels and the cracks stay hairline.
        const float crack = 1.0f - smoothstep(0.0f, 0.04f, cells.f2 - cells.f1);
        // Reusing the large noise ties the cracks to the sandy patches: they begin at 0.55 and
        // reach full strength at 0.7, where the ground colour is sand rather than dust.
        c = vary(c, -0.22f * crack * smoothstep(0.55f, 0.7f, big));
        return vary(c, (fine - 0.5f) * 0.2f);
    });
    scatter(image, 31, 140, 0.002f, 0.005f, [](Rng& rng) { return hsl(rng.range(15, 30), 0.35f, rng.range(0.35f, 0.55f)); });
    return image;
}

Image pirateSand() {
    Image image(512, 512);
    const Rgba sand = rgb(0xf5dfa0), wet = rgb(0xe6c886), bright = rgb(0xfff0c4);
    image.fill([&](float u, float v, int, int) {
        const float warp = tilingNoise(u * 4, v * 4, 4, 2, 41.0f);
        // Wind ripples: an integer number of waves across the tile so it wraps.
        const float ripple = 0.5f + 0.5f * std::sin(2.0f * PI * (u * 6.0f + v * 18.0f + warp * 2.0f));
        const float fine = tilingNoise(u * 128, v * 128, 128, 1, 42.0f);
        Rgba c = mix(wet, sand, smoothstep(0.25f, 0.7f, tilingNoise(u * 4, v * 4, 4, 3, 43.0f)));
        c = mix(c, bright, ripple * 0.25f);
        return vary(c, (fine - 0.5f) * 0.18f);
    });
    scatter(image, 51, 60, 0.003f, 0.007f, [](Rng& rng) {
        static const int colours[] = {0xffffff, 0xffd1c1, 0xf9e6d5, 0xe9b8a0};
        return rgb(colours[rng.below(4)]);
    });
    return image;
}

Image planks() {
    Image image(256, 256);
    const int count = 4;
    image.fill([&](float u, float v, int, int) {
        const float row = v * static_cast<float>(count);
        // Splits the tile into four rows of 64 texels. The index picks the plank, and f runs from
        // 0 to 1 across its height.
        const int index = static_cast<int>(std::floor(row));
        const float f = row - static_cast<float>(index);
        // Seeding by the plank's index gives all texels of one plank the same tone and offset,
        // although each texel is computed separately.
        Rng rng(900u + static_cast<std::uint32_t>(index));
        const float tone = rng.range(-0.08f, 0.08f);
        const float offset = rng.uniform();
        // The offset shifts the grain along with the plank's ends, so neighbouring planks do not
        // show the same pattern side by side.
        const float grain = tilingNoise(u * 2 + offset * 2, v * 64, 2, 1, 61.0f);
        // The sine completes 64 / 4 = 16 waves over the tile, a whole number, so the lines match
        // at the top and bottom edges. The grain bends them by shifting the phase.
        const float lines = 0.5f + 0.5f * std::sin((v * 64.0f + grain * 6.0f) * PI * 2.0f / 4.0f);
        Rgba c = vary(rgb(0xb07a45), tone + (lines - 0.5f) * 0.18f);
        c = vary(c, (tilingNoise(u * 32, v * 32, 32, 2, 62.0f) - 0.5f) * 0.15f);
        // Gaps between planks and the plank ends.
        const float gap = std::min(f, 1.0f - f) * static_cast<float>(image.height()) / static_cast<float>(count);
        c = vary(c, -0.55f * (1.0f - smoothstep(1.0f, 3.0f, gap * static_cast<float>(count))));
        float endU = u + offset;
        // Keeps the fraction, so the plank's end lies where u + offset passes a whole number. A
        // plank is as long as the tile and has one joint in it, staggered from row to row by the
        // offset.
        endU -= std::floor(endU);
        const float endDistance = std::min(endU, 1.0f - endU) * static_cast<float>(image.width());
        c = vary(c, -0.5f * (1.0f - smoothstep(0.5f, 2.0f, endDistance)));
        // Nails near the plank ends.
        for (float side : {0.012f, 0.988f}) {
            float nu = endU - side;
            // Both differences are turned into texels, using the width of 256 and the plank height
            // of 64, so the nails come out round with a radius of 2.2. They sit halfway up the
            // plank, about 3 texels to either side of the joint.
            const float d = len(nu * static_cast<float>(image.width()), (f - 0.5f) * 64.0f);
            c = mix(c, rgb(0x5a5f66), cover(d - 2.2f, 1.0f));
        }
        return c;
    });
    return image;
}

Image snowGround() {
    Image image(512, 512);
    const Rgba white = rgb(0xfafdff), shadow = rgb(0xd3e4f5), blue = rgb(0xbcd6f0);
    image.fill([&](float u, float v, int, int) {
        const float drift = tilingNoise(u * 4, v * 4, 4, 4, 71.0f);
        const float fine = tilingNoise(u * 64, v * 64, 64, 2, 72.0f);
        Rgba c = mix(shadow, white, smoothstep(0.3f, 0.65f, drift));
        // Takes effect where drift is below 0.3, which is also where the line above still gives
        // pure shadow, so the blue deepens just the hollows.
        c = mix(c, blue, smoothstep(0.7f, 0.9f, 1.0f - drift) * 0.4f);
        return vary(c, (fine - 0.5f) * 0.06f);
    });
    // The colour is fixed and the callback draws nothing from the generator, so its parameter has
    // no name. The radii come to about 0.5 to 1.1 texels, which makes single sparkling points.
    scatter(image, 73, 120, 0.001f, 0.0022f, [](Rng&) { return Rgba{1, 1, 1, 1}; });
    return image;
}

Image ice() {
    Image image(256, 256);
    image.fill([&](float u, float v, int, int) {
        const Cells cells = cellular(u, v, 5, 81);
        const Cells fine = cellular(u, v, 14, 82);
        const float depth = tilingNoise(u * 4, v * 4, 4, 3, 83.0f);
        Rgba c = mix(rgb(0x8fd3f0), rgb(0xd8f4ff), smoothstep(0.3f, 0.75f, depth));
        // The colour being kept is the second one in the mix: on a border 10 percent of the ice
        // colour remains under the white, and away from it the factor reaches 1.
        c = mix(rgb(0xffffff), c, smoothstep(0.0f, 0.03f, cells.f2 - cells.f1) * 0.9f + 0.1f);
        // The finer net is weaker, as 55 percent of the colour survives on its lines. It goes over
        // the large cracks, so both nets stay visible.
        c = mix(rgb(0xf0fbff), c, 0.55f + 0.45f * smoothstep(0.0f, 0.02f, fine.f2 - fine.f1));
        return c;
    });
    return image;
}

Image water(Rgba deep, Rgba shallow, std::uint32_t seed) {
    Image image(256, 256);
    image.fill([&](float u, float v, int, int) {
        const float base = tilingNoise(u * 4, v * 4, 4, 3, static_cast<float>(seed));
        // Caustic lines: where warped cellular noise has close neighbours.
        const float wu = u + (tilingNoise(u * 4, v * 4, 4, 2, static_cast<float>(seed) + 1.0f) - 0.5f) * 0.08f;
        // The two warps use different noise offsets. With the same one, u and v would shift
        // together and the lines would bend along a single diagonal.
        const float wv = v + (tilingNoise(u * 4, v * 4, 4, 2, static_cast<float>(seed) + 2.0f) - 0.5f) * 0.08f;
        // The warp can leave the 0 to 1 range, and taking off the floor brings -0.03 back to 0.97.
        // The warp itself tiles, so the bent lines still meet at the edges.
        const Cells cells = cellular(wu - std::floor(wu), wv - std::floor(wv), 8, seed);
        const float caustic = 1.0f - smoothstep(0.0f, 0.12f, cells.f2 - cells.f1);
        Rgba c = mix(deep, shallow, smoothstep(0.25f, 0.8f, base));
        c = mix(c, rgb(0xeafcff), caustic * 0.55f);
        return c;
    });
    return image;
}

// ---------------------------------------------------------------------------------------------
// Skies: a panorama that wraps around the horizon; the bottom row is the horizon colour, the
// top row the zenith.

struct SkyLook {
    // Main fills this struct by position in braces, so the order of the fields is part of its use.
    // Swapping two colours would still compile and silently paint another sky.
    Rgba zenith, horizon, cloud, cloudShade;
    float cover;  // 0 clear .. 1 overcast
    float sunU;   // where the warm glow sits around the horizon
    Rgba glow;
};

Image sky(const SkyLook& look, float seed) {
    Image image(512, 256);
    image.fill([&](float u, float v, int, int) {
        const float height = 1.0f - v;  // 0 at the horizon, 1 at the zenith
        // The power below 1 makes the horizon colour give way quickly: a quarter of the way up the
        // mix is already at about 0.44.
        Rgba c = mix(look.horizon, look.zenith, std::pow(height, 0.6f));
        // The sun's distance is measured the short way round the horizon. With the sun at 0.8 and
        // u at 0.1 it is 0.3 and not 0.7, so the glow has no edge where the panorama closes.
        const float du = std::min(std::fabs(u - look.sunU), 1.0f - std::fabs(u - look.sunU));
        // The glow is strongest on the horizon at the sun and mixes in at most 60 percent there.
        // Sideways it is down to about two thirds at a distance of 0.1, and the cube makes it fade
        // quickly upwards.
        c = mix(c, look.glow, std::exp(-du * du * 40.0f) * std::pow(1.0f - height, 3.0f) * 0.6f);
        // Clouds flatten towards the horizon: sample noise squashed vertically there.
        const float y = std::pow(height, 0.7f) * 6.0f;
        float sum = 0, amp = 1, norm = 0, fx = u * 8.0f, fy = y;
        int wrap = 8;
        // Frequency and wrap double together, from 8 to 128, so all five octaves repeat after one
        // turn. The wrap has to be a power of two for stb_perlin. The other two wraps are 0, as
        // height and seed need not repeat.
        for (int o = 0; o < 5; ++o) {
            sum += amp * stb_perlin_noise3(fx, fy, seed + static_cast<float>(o), wrap, 0, 0);
            norm += amp;
            amp *= 0.5f;
            fx *= 2;
            fy *= 2;
            wrap *= 2;
        }
        // Dividing by the sum of the amplitudes makes the result independent of the octave count.
        // The factor 1.6 widens the contrast, and the clamp catches what then leaves 0 to 1.
        const float density = clamp01(0.5f + 0.5f * sum / norm * 1.6f);
        // More cover lowers the threshold, so more of the noise turns into cloud: 0.2 gives 0.57
        // and 0.6 gives 0.47.
        const float threshold = 0.62f - look.cover * 0.25f;
        float k = smoothstep(threshold, threshold + 0.15f, density);
        // Clouds vanish right at the horizon, and towards the zenith they drop to 30 percent. All
        // columns of the panorama meet at the zenith, so strong detail there would pinch together.
        k *= smoothstep(0.02f, 0.15f, height) * (1.0f - smoothstep(0.8f, 1.0f, height) * 0.7f);
        // This ramp is twice as wide as the one for k. Where a cloud has just become solid it is
        // still half shade colour, and it brightens further towards its dense middle.
        const Rgba cloud = mix(look.cloudShade, look.cloud, smoothstep(threshold, threshold + 0.3f, density));
        return mix(c, cloud, k);
    });
    return image;
}

// ---------------------------------------------------------------------------------------------
// GUI icons: soft-edged shapes built from signed distances, with an outline, a highlight and a
// drop shadow so they read on any background.

float polygonDistance(float x, float y, const std::vector<std::array<float, 2>>& p) {
    // Works with squared distances and takes one root at the end. The polygon must have at least
    // one point, since p[0] is read straight away.
    float d = (x - p[0][0]) * (x - p[0][0]) + (y - p[0][1]) * (y - p[0][1]);
    float s = 1.0f;
    // j trails i by one and starts at the last point, so the closing edge is included without
    // repeating the first point in the list.
    for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i, ++i) {
        const float ex = p[j][0] - p[i][0], ey = p[j][1] - p[i][1];
        const float wx = x - p[i][0], wy = y - p[i][1];
        // The position of the closest point along the edge, held between its two ends. Two equal
        // points in a row would make the divisor zero, so neighbouring corners must differ.
        const float t = clamp01((wx * ex + wy * ey) / (ex * ex + ey * ey));
        const float bx = wx - ex * t, by = wy - ey * t;
        d = std::min(d, bx * bx + by * by);
        const bool c1 = y >= p[i][1], c2 = y < p[j][1], c3 = ex * wy > ey * wx;
        // Every edge that crosses the sample's height on one side flips the sign, so an odd number
        // of crossings means inside. Testing >= at one end and < at the other counts a shared
        // corner once. The points may run in either direction.
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

// Like the other shapes it is negative inside, zero on the rim and positive outside. The icons
// rely on this: min joins two shapes, max keeps their overlap, max with a negated shape cuts it
// out, and subtracting a number grows a shape and rounds its corners.
float circleDistance(float x, float y, float cx, float cy, float r) { return len(x - cx, y - cy) - r; }

using Shape = std::function<float(float, float)>;

// Often filled by position, where the last fields can be left to their defaults. The outline width
// is in icon units, with the picture running from -1 to 1, so 0.06 is almost 4 pixels on a 128
// pixel icon. It is added outside the shape, which therefore needs room to the border.
struct IconStyle {
    Rgba top, bottom;      // fill gradient
    Rgba outline;
    float outlineWidth = 0.06f;
    bool shadow = true;
    bool gloss = true;
};

// Paints one filled, outlined, shaded shape over what is there.
void paintShape(Image& image, const Shape& shape, const IconStyle& style) {
    // The callback receives the pixel as painted so far, so calls stack like layers and the order
    // of paintShape and paintGlyph calls decides what lies on top.
    image.shade([&](float u, float v, float pixel, Rgba current) {
        Rgba c = current;
        if (style.shadow) {
            // Looking up the shape to the left and above moves its shadow to the right and down.
            // The outline width is taken off as well, since the shadow belongs to the outlined
            // shape.
            const float ds = shape(u - 0.035f, v + 0.05f) - style.outlineWidth;
            c = over(c, Rgba{0, 0, 0, 0.28f}, cover(ds, pixel * 6.0f));
        }
        const float d = shape(u, v);
        // Paints the whole enlarged shape and not just a ring. The fill then covers the middle, so
        // with a translucent fill, as on the grey star, the outline colour shows through.
        c = over(c, style.outline, cover(d - style.outlineWidth, pixel));
        // The gradient reaches its end colours at v of about -0.83 and 0.83, close to the edges of
        // a typical icon.
        Rgba fill = mix(style.bottom, style.top, clamp01(v * 0.6f + 0.5f));
        if (style.gloss) {
            // A soft highlight on the upper part, fading towards the edge.
            const float inner = clamp01(-d / 0.25f);
            // The highlight is zero at the shape's edge, grows to a depth of 0.25 inside it and
            // adds at most 35 percent white.
            fill = mix(fill, Rgba{1, 1, 1, 1}, smoothstep(0.1f, 0.7f, v) * inner * 0.35f);
        }
        c = over(c, fill, cover(d, pixel));
        return c;
    });
}

// A glyph in plain colour (white symbols on buttons), with a faint dark edge.
void paintGlyph(Image& image, const Shape& shape, Rgba colour) {
    image.shade([&](float u, float v, float pixel, Rgba current) {
        const float d = shape(u, v);
        Rgba c = over(current, Rgba{0, 0, 0, 0.22f}, cover(shape(u - 0.015f, v + 0.025f), pixel * 2.0f));
        return over(c, colour, cover(d, pixel));
    });
}

Shape starShape(float outer, float inner, float ox = 0, float oy = 0) {
    // Captures by value, because the returned function outlives this call and its parameters.
    // Subtracting 0.03 rounds the points and makes the star that much larger than the radii given.
    return [=](float x, float y) { return starDistance(x - ox, y - oy, outer, inner) - 0.03f; };
}

Image starIcon(bool earned) {
    Image image(128, 128);
    IconStyle style;
    if (earned) {
        style.top = rgb(0xfff27a);
        style.bottom = rgb(0xffb91c);
        style.outline = rgb(0xc96a00);
    } else {
        style.top = rgb(0xd9dde3, 0.75f);
        style.bottom = rgb(0xa8aeb8, 0.75f);
        style.outline = rgb(0x6b7280, 0.8f);
        style.gloss = false;
    }
    // Both versions use the same star, so the earned picture can take the place of the empty one
    // without any shift.
    paintShape(image, starShape(0.86f, 0.40f, 0, -0.04f), style);
    return image;
}

Image coinIcon() {
    Image image(128, 128);
    IconStyle rim{rgb(0xffe066), rgb(0xe09a10), rgb(0xa86400), 0.05f};
    paintShape(image, [](float x, float y) { return circleDistance(x, y, 0, 0, 0.82f); }, rim);
    // The gradient is the other way round from the rim's, dark above and light below, which makes
    // the face look sunk into the coin. The two false values switch off shadow and gloss.
    IconStyle face{rgb(0xffc933), rgb(0xffe98a), rgb(0xd48a0a), 0.035f, false, false};
    paintShape(image, [](float x, float y) { return circleDistance(x, y, 0, 0, 0.6f); }, face);
    paintGlyph(image, starShape(0.42f, 0.19f, 0, -0.02f), rgb(0xfff7c8));
    return image;
}

Image medalIcon(Rgba light, Rgba dark, Rgba edge, Rgba ribbon, int rank, int size = 128) {
    Image image(size, size);
    // Ribbon tails behind the medal.
    IconStyle tail{scale(ribbon, 1.1f), scale(ribbon, 0.8f), scale(ribbon, 0.55f), 0.03f, true, false};
    paintShape(image, [](float x, float y) {
        return polygonDistance(x, y, {{-0.5f, 0.95f}, {-0.12f, 0.95f}, {0.12f, 0.1f}, {-0.2f, 0.05f}});
    }, tail);
    paintShape(image, [](float x, float y) {
        // The mirror image of the first tail with its points in the opposite direction, which
        // polygonDistance accepts. Both tails end below the top of the disc painted next, so their
        // lower ends are hidden.
        return polygonDistance(x, y, {{0.12f, 0.95f}, {0.5f, 0.95f}, {0.2f, 0.05f}, {-0.12f, 0.1f}});
    }, tail);
    IconStyle disc{light, dark, edge, 0.05f};
    paintShape(image, [](float x, float y) { return circleDistance(x, y, 0, -0.22f, 0.7f); }, disc);
    IconStyle inner{dark, light, scale(edge, 1.1f), 0.025f, false, false};
    paintShape(image, [](float x, float y) { return circleDistance(x, y, 0, -0.22f, 0.5f); }, inner);
    // One, two or three small stars say which medal it is even without the colour.
    const float spacing = rank == 2 ? 0.34f : 0.3f;
    for (int i = 0; i < rank; ++i) {
        // Centres the row on the medal: three stars stand at -0.3, 0 and 0.3, two at -0.17 and
        // 0.17, and a single one at 0.
        const float ox = (static_cast<float>(i) - static_cast<float>(rank - 1) / 2.0f) * spacing;
        // This size is the star's radius in icon units and hides the parameter of the same name,
        // which is the image's edge in pixels.
        const float size = rank == 1 ? 0.34f : (rank == 2 ? 0.2f : 0.17f);
        paintGlyph(image, starShape(size, size * 0.45f, ox, -0.24f), Rgba{1, 1, 1, 0.95f});
    }
    return image;
}

// A round button with a glyph.
Image buttonIcon(Rgba colour, const Shape& glyph) {
    Image image(128, 128);
    // Highlight, lower tone and outline are all derived from the one colour, so a new button needs
    // no palette of its own.
    IconStyle body{mix(colour, Rgba{1, 1, 1, 1}, 0.3f), scale(colour, 0.8f), scale(colour, 0.5f), 0.055f};
    paintShape(image, [](float x, float y) { return circleDistance(x, y, 0, 0.02f, 0.82f); }, body);
    paintGlyph(image, glyph, Rgba{1, 1, 1, 1});
    return image;
}

float arcDistance(float x, float y, float radius, float halfThickness, float gapStart, float gapEnd) {
    // A ring with a gap between two angles (radians, counter-clockwise from +x).
    float a = std::atan2(y, x);
    // atan2 returns -π to π, while the gap is given in 0 to 2π. The gap must therefore start below
    // its end and cannot run across the +x axis.
    if (a < 0) a += 2.0f * PI;
    const float ring = std::fabs(len(x, y) - radius) - halfThickness;
    if (a >= gapStart && a <= gapEnd) {
        const float ex0 = std::cos(gapStart) * radius, ey0 = std::sin(gapStart) * radius;
        const float ex1 = std::cos(gapEnd) * radius, ey1 = std::sin(gapEnd) * radius;
        // Inside the gap the nearest part of the ring is one of its two ends, so the distance to
        // those points gives round caps. On the gap's borders both formulas agree, which leaves no
        // step in the outline.
        return std::min(len(x - ex0, y - ey0), len(x - ex1, y - ey1)) - halfThickness;
    }
    return ring;
}

Image panel() {
    Image image(256, 256);
    image.shade([](float u, float v, float pixel, Rgba) {
        Rgba c{0, 0, 0, 0};
        const float shadow = roundedBoxDistance(u - 0.01f, v + 0.025f, 0.95f, 0.95f, 0.3f);
        c = over(c, Rgba{0, 0, 0, 0.25f}, cover(shadow, pixel * 5.0f));
        const float d = roundedBoxDistance(u, v, 0.94f, 0.94f, 0.3f);
        c = over(c, rgb(0x2f6fb3), cover(d, pixel));
        // The inner box is 0.06 smaller on every side than the blue one, which leaves a blue frame
        // of nearly 8 pixels. The fill is slightly translucent and lies over the blue.
        const float inner = roundedBoxDistance(u, v, 0.88f, 0.88f, 0.25f);
        Rgba fill = mix(rgb(0xe7f1fb), rgb(0xffffff), clamp01(v * 0.5f + 0.5f));
        c = over(c, withAlpha(fill, 0.95f), cover(inner, pixel));
        return c;
    });
    return image;
}


// A wide pill-shaped button face for a label (the popup's wide OK).
Image wideButton(Rgba colour) {
    Image image(256, 96);
    // The shape below divides its distance by 2.667 again, so the outline is equally thick all
    // round: 0.05 across is 6.4 pixels, and upwards it becomes 0.133 of 48 pixels, also 6.4.
    IconStyle body{mix(colour, Rgba{1, 1, 1, 1}, 0.3f), scale(colour, 0.8f), scale(colour, 0.5f), 0.05f};
    // u spans 2.67 times the height here: stretch x so the ends come out round.
    paintShape(image, [](float x, float y) { return roundedBoxDistance(x * 2.667f, y, 2.5f, 0.82f, 0.8f) / 2.667f; }, body);
    return image;
}

// The level-complete screen's XP bar: a gold pill with round caps (the left and right quarter of
// the width, for stretching), and the dark groove it fills.
Image levelBar(bool groove) {
    Image image(128, 32);
    image.shade([=](float u, float v, float pixel, Rgba) {
        // The image is four times as wide as high, so u is stretched by 4 and the distance divided
        // by 4 again. The corner radius equals the half height, which makes the ends full half
        // circles. Groove and bar share this shape and so fit over each other.
        const float d = roundedBoxDistance(u * 4.0f, v, 3.8f, 0.8f, 0.8f) / 4.0f;
        if (groove) {
            Rgba c = over(Rgba{0, 0, 0, 0}, rgb(0x1d2b3d), cover(d, pixel));
            return over(c, withAlpha(rgb(0x34465c), 0.9f), cover(d + 0.03f, pixel));
        }
        Rgba c = over(Rgba{0, 0, 0, 0}, rgb(0xa86400), cover(d, pixel));
        Rgba fill = mix(rgb(0xf2a516), rgb(0xffe36b), clamp01(v * 0.5f + 0.5f));
        // Adding to the distance shrinks the shape: 0.04 leaves a dark gold rim of about 2.5
        // pixels around the fill.
        return over(c, fill, cover(d + 0.04f, pixel));
    });
    return image;
}

// A soft round glow, white at the heart and warm towards its edge, fading to nothing.
Image glow() {
    Image image(128, 128);
    image.shade([](float u, float v, float, Rgba) {
        const float r = len(u, v);
        // Reaches 0 at a radius of 1, and the clamp keeps the corners beyond it fully clear, so no
        // square edge shows. Squared as alpha, the glow has dropped to a quarter halfway out.
        const float k = clamp01(1.0f - r);
        return withAlpha(mix(Rgba{1, 1, 1, 1}, rgb(0xffd86b), clamp01(r * 1.4f)), k * k);
    });
    return image;
}

// An opaque, faintly shaded square for overlays that darken the screen: tinted black, only its
// alpha shows.
Image shade() {
    Image image(64, 64);
    image.shade([](float u, float v, float, Rgba) {
        // The larger of the two distances gives square rings, from white in the middle to light
        // grey at the border.
        return mix(Rgba{1, 1, 1, 1}, rgb(0xc8c8c8), clamp01(std::max(std::fabs(u), std::fabs(v))));
    });
    return image;
}

// A golden cup on a base: what a trophy looks like when it has no picture of its own.
Image trophyIcon() {
    Image image(128, 128);
    IconStyle gold{rgb(0xfff17a), rgb(0xe8a317), rgb(0x8a5200), 0.05f};
    paintShape(image, [](float x, float y) {
        // A circle cut off flat at 0.72. The band added on the next line has its upper side at the
        // same height, so the rim closes flush with the cut.
        const float cup = std::max(circleDistance(x, y, 0, 0.35f, 0.5f), y - 0.72f);
        const float bowl = std::min(cup, roundedBoxDistance(x, y - 0.6f, 0.5f, 0.12f, 0.05f));
        const float handles = std::min(std::fabs(len(x - 0.5f, y - 0.35f) - 0.2f) - 0.06f,
                                       std::fabs(len(x + 0.5f, y - 0.35f) - 0.2f) - 0.06f);
        const float stem = roundedBoxDistance(x, y + 0.3f, 0.1f, 0.25f, 0.03f);
        const float base = roundedBoxDistance(x, y + 0.65f, 0.42f, 0.12f, 0.05f);
        // All parts are joined before painting, so one outline runs around the whole cup. Painted
        // one by one, the parts would show outlines where they meet.
        return std::min(std::min(bowl, handles), std::min(stem, base));
    }, gold);
    paintGlyph(image, starShape(0.22f, 0.1f, 0, 0.3f), rgb(0xfff7c8));
    return image;
}

// A level button: a rounded square, bright when the level is open, grey with a lock when not.
Image levelButton(bool unlocked) {
    Image image(128, 128);
    const Rgba base = unlocked ? rgb(0x3aa0e8) : rgb(0x8d949e);
    IconStyle body{mix(base, Rgba{1, 1, 1, 1}, 0.35f), scale(base, 0.8f), scale(base, 0.45f), 0.05f};
    paintShape(image, [](float x, float y) { return roundedBoxDistance(x, y, 0.86f, 0.86f, 0.28f); }, body);
    if (!unlocked) {
        const Shape lock = [](float x, float y) {
            const float bodyBox = roundedBoxDistance(x, y + 0.18f, 0.36f, 0.28f, 0.06f);
            // Keeps the upper half of a ring. The two legs below overlap both its ends and the top
            // of the body, so the lock reads as one piece.
            const float shackle = std::max(std::fabs(len(x, y - 0.12f) - 0.22f) - 0.07f, -(y - 0.12f));
            const float legs = std::min(roundedBoxDistance(x - 0.22f, y - 0.02f, 0.07f, 0.12f, 0.02f),
                                        roundedBoxDistance(x + 0.22f, y - 0.02f, 0.07f, 0.12f, 0.02f));
            return std::min(bodyBox, std::min(shackle, legs));
        };
        paintGlyph(image, lock, rgb(0xeef0f3));
    }
    return image;
}

// The page dots: a soft white dot in the left half, the current page's bright blue one in the right.
Image pageDots() {
    Image image(64, 32);
    image.shade([](float u, float v, float pixel, Rgba current) {
        const bool right = u > 0.0f;
        // Maps each half of the picture to its own -1 to 1 range, so one set of formulas draws
        // both dots. A half is 32 by 32 pixels, which keeps them round, and the doubled softness
        // makes up for the doubled scale.
        const float x = right ? (u - 0.5f) * 2.0f : (u + 0.5f) * 2.0f;
        Rgba c = over(current, Rgba{0, 0, 0, 0.25f}, cover(len(x - 0.04f, v + 0.08f) - 0.62f, pixel * 6.0f));
        const Rgba fill = right ? rgb(0x2f8fe0) : Rgba{1, 1, 1, 0.85f};
        c = over(c, rgb(right ? 0x1b5fa0 : 0x9aa3ae), cover(len(x, v) - 0.62f, pixel * 2.0f));
        return over(c, fill, cover(len(x, v) - 0.5f, pixel * 2.0f));
    });
    return image;
}

// A padlock on its own, for locked world signs.
Image lockIcon() {
    Image image(128, 128);
    IconStyle metal{rgb(0xffd75e), rgb(0xd18f12), rgb(0x7a4a00), 0.05f};
    const Shape shackle = [](float x, float y) { return std::max(std::fabs(len(x, y - 0.2f) - 0.38f) - 0.1f, -(y - 0.1f)); };
    IconStyle steel{rgb(0xe4e8ee), rgb(0x9aa3ae), rgb(0x545c66), 0.05f};
    // The shackle goes first so that the body, painted afterwards, covers the lower ends of its
    // legs. Capturing by reference works because the shape is used just during this call.
    paintShape(image, [&](float x, float y) {
        return std::min(shackle(x, y), std::min(roundedBoxDistance(x - 0.38f, y - 0.05f, 0.1f, 0.16f, 0.03f),
                                                roundedBoxDistance(x + 0.38f, y - 0.05f, 0.1f, 0.16f, 0.03f)));
    }, steel);
    paintShape(image, [](float x, float y) { return roundedBoxDistance(x, y + 0.32f, 0.62f, 0.46f, 0.1f); }, metal);
    paintGlyph(image, [](float x, float y) {
        return std::min(circleDistance(x, y, 0, -0.24f, 0.12f), roundedBoxDistance(x, y + 0.44f, 0.05f, 0.18f, 0.03f));
    }, rgb(0x5a3500));
    return image;
}

struct WorldLook {
    // worldLooks fills this by position, so the order of the colours and the three flags matters.
    // sea replaces the near hills with water and an island, snow whitens the far ridge and turns
    // the accents into triangles, and mesas gives the far line flat tops.
    Rgba skyTop, skyBottom, far, near, accent;
    bool sea = false;
    bool snow = false;
    bool mesas = false;
    std::uint32_t seed = 1;
};

// A world's picture for its sign: sky, sun, two rows of hills in the landscape's colours, and
// for the locked version the same picture grey and dark.
Image worldPicture(const WorldLook& look, int width, bool locked) {
    Image image(width, width / 2);
    const float seed = static_cast<float>(look.seed % 97u);
    image.shade([&](float u, float v, float pixel, Rgba) {
        Rgba c = mix(look.skyBottom, look.skyTop, clamp01(v * 0.6f + 0.5f));
        // The picture is twice as wide as high, so u is doubled to make the sun round. The hill
        // lines halve their v distance for the same reason, to match the pixel size.
        c = over(c, rgb(0xfff3c4), cover(len((u - 0.55f) * 2.0f, v - 0.55f) - 0.22f, pixel * 2.0f));
        const float farLine = look.mesas
                                  ? -0.05f + 0.35f * smoothstep(0.3f, 0.34f, std::fabs(std::sin(u * 2.1f + seed))) 
                                  : -0.05f + 0.16f * std::sin(u * 3.1f + seed) + 0.08f * std::sin(u * 7.3f + seed * 2.0f);
        c = over(c, look.far, cover((v - farLine) * 0.5f, pixel));
        // The white is full just below the ridge and gone 0.12 beneath it, so it follows the far
        // line as a cap. It uses the same coverage as the hill and therefore never spills into the
        // sky.
        if (look.snow) c = over(c, rgb(0xf4f9ff), cover((v - farLine) * 0.5f, pixel) * smoothstep(farLine - 0.12f, farLine - 0.02f, v));
        if (look.sea) {
            const float seaLine = -0.3f;
            c = over(c, mix(rgb(0x1c8fd6), rgb(0x3fd3e0), clamp01(-v)), cover((v - seaLine) * 0.5f, pixel));
            // A bell-shaped hump peaking at -0.16 where u is -0.35. It rises above the sea line of
            // -0.3 between about -0.69 and -0.01, and elsewhere its foot shows as a beach in front
            // of the water.
            const float island = -0.38f + 0.22f * std::exp(-std::pow((u + 0.35f) * 3.0f, 2.0f));
            c = over(c, look.near, cover((v - island) * 0.5f, pixel));
            // A palm on the island.
            const float trunk = segmentDistance(u, v, -0.35f, -0.2f, -0.3f, 0.25f) - 0.015f;
            c = over(c, rgb(0x7a5230), cover(trunk, pixel));
            for (int i = 0; i < 5; ++i) {
                const float a = 0.4f + static_cast<float>(i) * 0.55f;
                // The five fronds start at the trunk's tip and fan out from 0.4 to 2.6 radians.
                // The extra -0.05 lets their ends droop.
                const float frond = segmentDistance(u, v, -0.3f, 0.25f, -0.3f + 0.22f * std::cos(a), 0.25f + 0.18f * std::sin(a) - 0.05f) - 0.02f;
                c = over(c, rgb(0x2f9e44), cover(frond, pixel));
            }
        } else {
            const float nearLine = -0.45f + 0.12f * std::sin(u * 2.3f + seed * 0.7f + 1.0f);
            c = over(c, look.near, cover((v - nearLine) * 0.5f, pixel));
            // A few accents: trees, cacti or pines along the near hills.
            for (int i = 0; i < 6; ++i) {
                const float x = -0.85f + static_cast<float>(i) * 0.33f + 0.05f * std::sin(seed + static_cast<float>(i));
                // Must stay the same formula as nearLine, evaluated at the accent's own x. If one
                // changes alone, the trees float above the hill or sink into it.
                const float base = -0.45f + 0.12f * std::sin(x * 2.3f + seed * 0.7f + 1.0f);
                const float d = look.snow ? polygonDistance(u, v, {{x - 0.06f, base}, {x + 0.06f, base}, {x, base + 0.28f}})
                                          : circleDistance(u, v, x, base + 0.1f, 0.07f);
                c = over(c, look.accent, cover(d, pixel));
            }
        }
        // A soft frame keeps the picture apart from the sign.
        const float frame = roundedBoxDistance(u, v, 0.97f, 0.94f, 0.1f);
        // Everything so far is opaque, and this step cuts it to a rounded frame with clear
        // corners. The locked version comes afterwards and keeps this alpha, so both pictures have
        // the same outline.
        c = over(Rgba{0, 0, 0, 0}, c, cover(frame, pixel));
        if (locked) {
            const float grey = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
            // Red, green and blue are weighted by perceived brightness, then scaled down unevenly
            // with blue the least, which gives a dark, slightly bluish grey.
            c = Rgba{grey * 0.55f, grey * 0.58f, grey * 0.65f, c.a};
        }
        return c;
    });
    return image;
}

// The fourteen worlds' looks, in catalogue order.
std::vector<WorldLook> worldLooks() {
    const WorldLook leisure{rgb(0x3d8ef0), rgb(0xc6e8ff), rgb(0x7cc36a), rgb(0x4f9a3f), rgb(0x2f7a32)};
    const WorldLook western{rgb(0x2f78d6), rgb(0xffd9a0), rgb(0xc8643a), rgb(0xe09a55), rgb(0x4f8a3a), false, false, true};
    const WorldLook pirate{rgb(0x1f9df2), rgb(0xb8f1ff), rgb(0x8fb86a), rgb(0xf2dca0), rgb(0x2f9e44), true};
    const WorldLook snow{rgb(0x5a9de6), rgb(0xeaf5ff), rgb(0x8aa0bf), rgb(0xf4f9ff), rgb(0x2f6b4a), false, true};
    std::vector<WorldLook> looks;
    // Three copies of each landscape make twelve entries, and master and bonus follow as the last
    // two. The position in this list becomes the number in the picture's file name.
    for (const WorldLook& base : {leisure, leisure, leisure, western, western, western, pirate, pirate, pirate, snow, snow, snow}) {
        looks.push_back(base);
    }
    WorldLook master{rgb(0x3b1f7a), rgb(0xd9a0ff), rgb(0x6a3fb0), rgb(0x9b6ad6), rgb(0xffd75e)};
    WorldLook bonus{rgb(0xff7ab0), rgb(0xfff0a0), rgb(0x4fc3a1), rgb(0x35a0e0), rgb(0xffd75e)};
    looks.push_back(master);
    looks.push_back(bonus);
    // The seed shifts the hill waves, so worlds sharing the same colours still get different
    // outlines: 5 for the first, 22 for the second and 226 for the last.
    for (std::size_t i = 0; i < looks.size(); ++i) looks[i].seed = static_cast<std::uint32_t>(i * 17 + 5);
    return looks;
}

}  // namespace

// The inside of a tunnel: pale panels with dark seams and a chevron pointing along the tube (v),
// so the player reads the way and the speed from inside. Light, since the sun does not reach in.
Image tunnelPanels() {
    Image image(128, 128);
    image.fill([&](float u, float v, int, int) {
        Rgba c = rgb(0xeef3f8);
        c = vary(c, (tilingNoise(u * 16, v * 16, 16, 2, 81.0f) - 0.5f) * 0.05f);
        const float px = static_cast<float>(image.width());
        // The distance in texels to the nearest edge of the tile. Each tile carries half of the
        // seam, and the neighbouring tile adds the other half.
        const float seam = std::min({u, 1.0f - u, v, 1.0f - v}) * px;
        c = mix(c, rgb(0x4a5563), 1.0f - smoothstep(1.5f, 3.5f, seam));
        // A chevron: two strokes meeting at the top centre.
        const float x = std::abs(u - 0.5f);
        // The strokes follow v = 0.7 - x, with the tip at 0.7 and the ends at 0.4. They slope at
        // 45 degrees, so the factor 0.7071 turns the distance along v into the distance across the
        // stroke, and both come out 10 texels wide.
        const float d = std::abs((v - 0.25f) - (0.45f - x)) * px * 0.7071f;
        if (x < 0.3f) c = mix(c, rgb(0x2f8fe0), cover(d - 5.0f, 1.0f));
        return c;
    });
    return image;
}

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_textures <output folder>\n";
        return 2;
    }
    Writer out("make_textures", argv[1]);

    // Every picture is a job of its own; they run on all cores.
    struct Job {
        // Holds a bare pointer and not a copy, so the text must outlive the jobs. String literals
        // do, and the names built at run time are kept in a static vector for that reason.
        const char* path;
        std::function<Image()> paint;
    };
    std::vector<Job> jobs;

    // Ground and rock per landscape.
    jobs.push_back({"Textures/Terrain/leisure_grass", [=] { return leisureGrass(); }});
    jobs.push_back({"Textures/Terrain/leisure_rock", [=] { return rockTexture(256, 101, rgb(0x9a958c), rgb(0x4d4a45), rgb(0xc9c3b5), 6); }});
    jobs.push_back({"Textures/Terrain/western_sand", [=] { return westernGround(); }});
    jobs.push_back({"Textures/Terrain/western_rock", [=] { return westernRock(); }});
    jobs.push_back({"Textures/Terrain/pirate_sand", [=] { return pirateSand(); }});
    jobs.push_back({"Textures/Terrain/pirate_rock", [=] { return rockTexture(256, 301, rgb(0x7c6a5a), rgb(0x3a2f28), rgb(0x8fa862), 5); }});
    jobs.push_back({"Textures/Terrain/pirate_planks", [=] { return planks(); }});
    jobs.push_back({"Textures/Terrain/snow_ground", [=] { return snowGround(); }});
    jobs.push_back({"Textures/Terrain/snow_rock", [=] { return rockTexture(256, 401, rgb(0x74808f), rgb(0x3b4250), rgb(0xa3b0c0), 6, rgb(0xf4f9ff)); }});
    jobs.push_back({"Textures/Terrain/snow_ice", [=] { return ice(); }});

    jobs.push_back({"Textures/Water/water", [=] { return water(rgb(0x1c8fd6), rgb(0x3fd3e0), 501); }});
    jobs.push_back({"Textures/Tunnel/panels", [=] { return tunnelPanels(); }});
    jobs.push_back({"Textures/Water/pond", [=] { return water(rgb(0x2a77b8), rgb(0x4fb3c9), 502); }});

    jobs.push_back({"Textures/Sky/leisure_sky", [=] { return sky({rgb(0x3d8ef0), rgb(0xc6e8ff), rgb(0xffffff), rgb(0xc9d8ea), 0.45f, 0.3f, rgb(0xfff4d6)}, 1.0f); }});
    jobs.push_back({"Textures/Sky/western_sky", [=] { return sky({rgb(0x2f78d6), rgb(0xffd9a0), rgb(0xfff6ea), rgb(0xf2cdb5), 0.2f, 0.6f, rgb(0xffb765)}, 2.0f); }});
    jobs.push_back({"Textures/Sky/pirate_sky", [=] { return sky({rgb(0x1f9df2), rgb(0xb8f1ff), rgb(0xffffff), rgb(0xbfe0ee), 0.3f, 0.15f, rgb(0xfffbd0)}, 3.0f); }});
    jobs.push_back({"Textures/Sky/snow_sky", [=] { return sky({rgb(0x5a9de6), rgb(0xeaf5ff), rgb(0xffffff), rgb(0xd2dbe8), 0.6f, 0.8f, rgb(0xfff0f5)}, 4.0f); }});

    // GUI.
    jobs.push_back({"Textures/GUI/star", [=] { return starIcon(true); }});
    jobs.push_back({"Textures/GUI/star_empty", [=] { return starIcon(false); }});
    jobs.push_back({"Textures/GUI/coin", [=] { return coinIcon(); }});
    jobs.push_back({"Textures/GUI/medal_bronze", [=] { return medalIcon(rgb(0xf0a86a), rgb(0xb0602c), rgb(0x7a3c14), rgb(0xd64541), 1); }});
    jobs.push_back({"Textures/GUI/medal_silver", [=] { return medalIcon(rgb(0xf4f7fa), rgb(0xa4adb8), rgb(0x687380), rgb(0x3a7bd5), 2); }});
    jobs.push_back({"Textures/GUI/medal_gold", [=] { return medalIcon(rgb(0xfff17a), rgb(0xe8a317), rgb(0xa36300), rgb(0x2fb35a), 3); }});
    // The level-complete screen picks the big medals on high-resolution screens.
    jobs.push_back({"Textures/GUI/medal_bronze_big", [=] { return medalIcon(rgb(0xf0a86a), rgb(0xb0602c), rgb(0x7a3c14), rgb(0xd64541), 1, 256); }});
    // The shapes are in relative units, so size 256 gives the same medal with twice the
    // resolution. The colours have to be kept equal to the small version by hand.
    jobs.push_back({"Textures/GUI/medal_silver_big", [=] { return medalIcon(rgb(0xf4f7fa), rgb(0xa4adb8), rgb(0x687380), rgb(0x3a7bd5), 2, 256); }});
    jobs.push_back({"Textures/GUI/medal_gold_big", [=] { return medalIcon(rgb(0xfff17a), rgb(0xe8a317), rgb(0xa36300), rgb(0x2fb35a), 3, 256); }});
    jobs.push_back({"Textures/GUI/levelbar", [=] { return levelBar(false); }});
    jobs.push_back({"Textures/GUI/levelbar_groove", [=] { return levelBar(true); }});
    jobs.push_back({"Textures/GUI/glow", [=] { return glow(); }});
    jobs.push_back({"Textures/Overlay/shade", [=] { return shade(); }});
    jobs.push_back({"Textures/GUI/trophy", [=] { return trophyIcon(); }});

    // The corners average out near (0, 0.02), the centre of the button's disc, so the triangle
    // looks balanced. Subtracting 0.04 rounds its corners.
    const Shape play = [](float x, float y) { return polygonDistance(x, y, {{-0.25f, -0.42f}, {-0.25f, 0.46f}, {0.45f, 0.02f}}) - 0.04f; };
    const Shape pause = [](float x, float y) {
        return std::min(roundedBoxDistance(x + 0.2f, y - 0.02f, 0.11f, 0.4f, 0.05f),
                        roundedBoxDistance(x - 0.2f, y - 0.02f, 0.11f, 0.4f, 0.05f));
    };
    const Shape next = [](float x, float y) {
        return std::min(polygonDistance(x, y, {{-0.4f, -0.36f}, {-0.4f, 0.4f}, {0.18f, 0.02f}}) - 0.03f,
                        roundedBoxDistance(x - 0.3f, y - 0.02f, 0.08f, 0.38f, 0.04f));
    };
    const Shape back = [](float x, float y) {
        return polygonDistance(x, y, {{-0.48f, 0.02f}, {-0.05f, 0.42f}, {-0.05f, 0.16f}, {0.45f, 0.16f},
                                      {0.45f, -0.12f}, {-0.05f, -0.12f}, {-0.05f, -0.38f}}) - 0.03f;
    };
    const Shape retry = [](float x, float y) {
        // The ring is open between 0.25 and 1.45 radians, at the upper right, and the arrowhead
        // sits in that opening. Both are raised by 0.02 and have to be moved together.
        const float ring = arcDistance(x, y - 0.02f, 0.36f, 0.085f, 0.25f, 1.45f);
        const float head = polygonDistance(x, y - 0.02f, {{0.12f, 0.28f}, {0.46f, 0.56f}, {0.5f, 0.12f}}) - 0.02f;
        return std::min(ring, head);
    };
    const Shape menu = [](float x, float y) {
        float d = 1e9f;
        for (float row : {0.26f, 0.02f, -0.22f}) d = std::min(d, roundedBoxDistance(x, y - row, 0.4f, 0.075f, 0.07f));
        return d;
    };
    const Shape shop = [](float x, float y) {
        // A shopping bag, wider at the bottom, with a thin round handle.
        const float bag = polygonDistance(x, y, {{-0.34f, 0.16f}, {0.34f, 0.16f}, {0.44f, -0.46f}, {-0.44f, -0.46f}}) - 0.04f;
        const float handle = std::fabs(len(x, y - 0.2f) - 0.22f) - 0.05f;
        // Cuts the handle off below 0.2, which is where the bag's rounded upper edge lies: 0.16
        // plus the 0.04 added around it.
        const float handleTop = std::max(handle, -(y - 0.2f));
        // A star punched out of the bag.
        const float star = starDistance(x, y + 0.16f, 0.2f, 0.09f);
        // The star is cut last, out of the joined bag and handle, so the button's colour shows
        // through the hole.
        return std::max(std::min(bag, handleTop), -star);
    };
    jobs.push_back({"Textures/GUI/button_play", [=] { return buttonIcon(rgb(0x35b84a), play); }});
    jobs.push_back({"Textures/GUI/button_retry", [=] { return buttonIcon(rgb(0xf28c28), retry); }});
    jobs.push_back({"Textures/GUI/button_next", [=] { return buttonIcon(rgb(0x2f8fe0), next); }});
    jobs.push_back({"Textures/GUI/button_menu", [=] { return buttonIcon(rgb(0x8a5cd6), menu); }});
    jobs.push_back({"Textures/GUI/button_shop", [=] { return buttonIcon(rgb(0xf2b705), shop); }});
    jobs.push_back({"Textures/GUI/button_pause", [=] { return buttonIcon(rgb(0x29a7c9), pause); }});
    jobs.push_back({"Textures/GUI/button_back", [=] { return buttonIcon(rgb(0xe0494d), back); }});
    jobs.push_back({"Textures/GUI/panel", [=] { return panel(); }});

    const Shape arrowLeft = [](float x, float y) {
        return polygonDistance(x, y, {{-0.42f, 0.02f}, {0.18f, 0.46f}, {0.18f, -0.42f}}) - 0.04f;
    };
    const Shape arrowRight = [](float x, float y) {
        return polygonDistance(x, y, {{0.42f, 0.02f}, {-0.18f, -0.42f}, {-0.18f, 0.46f}}) - 0.04f;
    };
    const Shape home = [](float x, float y) {
        const float roof = polygonDistance(x, y, {{-0.5f, 0.05f}, {0.0f, 0.48f}, {0.5f, 0.05f}}) - 0.02f;
        const float walls = roundedBoxDistance(x, y + 0.2f, 0.32f, 0.26f, 0.03f);
        const float door = roundedBoxDistance(x, y + 0.3f, 0.09f, 0.16f, 0.02f);
        // Cuts the door out of the joined roof and walls. It reaches down to the same -0.46 as the
        // walls, so it is open at the bottom.
        return std::max(std::min(roof, walls), -door);
    };
    const Shape check = [](float x, float y) {
        // Both strokes share the point (-0.1, -0.26) and so join without a gap. Taking off 0.1
        // after the min gives them one thickness and round ends.
        return std::min(segmentDistance(x, y, -0.36f, 0.02f, -0.1f, -0.26f), segmentDistance(x, y, -0.1f, -0.26f, 0.4f, 0.32f)) - 0.1f;
    };
    const Shape cross = [](float x, float y) {
        return std::min(segmentDistance(x, y, -0.3f, -0.28f, 0.3f, 0.32f), segmentDistance(x, y, -0.3f, 0.32f, 0.3f, -0.28f)) - 0.1f;
    };
    const Shape speaker = [](float x, float y) {
        return polygonDistance(x, y, {{-0.42f, -0.14f}, {-0.42f, 0.18f}, {-0.2f, 0.18f}, {0.05f, 0.42f}, {0.05f, -0.38f}, {-0.2f, -0.14f}}) - 0.02f;
    };
    // Copies the speaker shape into the closure, so the finished icon does not depend on the local
    // variable. soundOff uses the same copy, which keeps the speaker in the same place in both
    // states.
    const Shape soundOn = [=](float x, float y) {
        const float wave1 = std::max(std::fabs(len(x - 0.05f, y - 0.02f) - 0.22f) - 0.045f, -(x - 0.12f));
        const float wave2 = std::max(std::fabs(len(x - 0.05f, y - 0.02f) - 0.38f) - 0.045f, -(x - 0.2f));
        return std::min(speaker(x, y), std::min(wave1, wave2));
    };
    const Shape soundOff = [=](float x, float y) {
        const float slash = std::min(segmentDistance(x, y, 0.16f, -0.14f, 0.42f, 0.18f), segmentDistance(x, y, 0.16f, 0.18f, 0.42f, -0.14f)) - 0.05f;
        return std::min(speaker(x, y), slash);
    };
    const Shape finger = [](float x, float y) {
        // A finger tapping: a rounded bar pointing down onto a ring.
        const float bar = roundedBoxDistance(x, y - 0.12f, 0.12f, 0.3f, 0.12f);
        const float ring = std::fabs(len(x, y + 0.3f) - 0.18f) - 0.04f;
        return std::min(bar, ring);
    };
    const Shape tilt = [](float x, float y) {
        // A phone held at a slant with a curved arrow.
        const float c = std::cos(0.35f), s = std::sin(0.35f);
        // Turns the sample point back by 0.35 radians, which tilts the phone by about 20 degrees
        // counter-clockwise. The arc uses the unturned x and y and stays upright.
        const float rx = c * x + s * y, ry = -s * x + c * y;
        const float phone = std::max(roundedBoxDistance(rx, ry, 0.22f, 0.4f, 0.06f), -roundedBoxDistance(rx, ry, 0.15f, 0.3f, 0.02f));
        const float arc = std::max(std::fabs(len(x, y) - 0.5f) - 0.04f, y + 0.1f);
        return std::min(phone, arc);
    };
    const Shape info = [](float x, float y) {
        return std::min(circleDistance(x, y, 0, 0.3f, 0.09f), roundedBoxDistance(x, y + 0.12f, 0.08f, 0.26f, 0.04f));
    };
    jobs.push_back({"Textures/GUI/button_left", [=] { return buttonIcon(rgb(0x2f8fe0), arrowLeft); }});
    jobs.push_back({"Textures/GUI/button_right", [=] { return buttonIcon(rgb(0x2f8fe0), arrowRight); }});
    jobs.push_back({"Textures/GUI/button_home", [=] { return buttonIcon(rgb(0x8a5cd6), home); }});
    jobs.push_back({"Textures/GUI/button_ok", [=] { return buttonIcon(rgb(0x35b84a), check); }});
    jobs.push_back({"Textures/GUI/button_cancel", [=] { return buttonIcon(rgb(0xe0494d), cross); }});
    jobs.push_back({"Textures/GUI/button_wide", [=] { return wideButton(rgb(0x35b84a)); }});
    jobs.push_back({"Textures/GUI/sound_on", [=] { return buttonIcon(rgb(0x35b84a), soundOn); }});
    jobs.push_back({"Textures/GUI/sound_off", [=] { return buttonIcon(rgb(0x8d949e), soundOff); }});
    jobs.push_back({"Textures/GUI/controls_tap", [=] { return buttonIcon(rgb(0xf28c28), finger); }});
    jobs.push_back({"Textures/GUI/controls_tilt", [=] { return buttonIcon(rgb(0x29a7c9), tilt); }});
    jobs.push_back({"Textures/GUI/button_privacy", [=] { return buttonIcon(rgb(0x6b7280), info); }});
    jobs.push_back({"Textures/GUI/lock", [=] { return lockIcon(); }});
    // The glyph's distance is huge everywhere, so nothing is drawn on the disc and the badge is a
    // plain red button.
    jobs.push_back({"Textures/GUI/badge", [=] { return buttonIcon(rgb(0xe0302f), [](float, float) { return 1.0e9f; }); }});
    // Plain white, tinted by the element's colour: the popup's dimming overlay.
    jobs.push_back({"Textures/GUI/white", [=] { return Image(4, 4, Rgba{1, 1, 1, 1}); }});
    jobs.push_back({"Textures/GUI/page_dots", [=] { return pageDots(); }});
    jobs.push_back({"Textures/Menu/level_button", [=] { return levelButton(true); }});
    jobs.push_back({"Textures/Menu/level_button_locked", [=] { return levelButton(false); }});

    // The world signs' pictures, plain and locked, at two sizes.
    static const std::vector<WorldLook> looks = worldLooks();
    static std::vector<std::string> pictureNames;
    for (std::size_t i = 0; i < looks.size(); ++i) {
        const std::string name = "world_" + std::string(i < 10 ? "0" : "") + std::to_string(i);
        for (const char* folder : {"", "big/"}) {
            for (bool locked : {false, true}) {
                // The names are added in groups of four per world: small, small locked, big, big
                // locked. The loop below works out the picture from the index, so the nesting here
                // and the arithmetic there must change together.
                pictureNames.push_back("Textures/LevelSelect/" + std::string(folder) + name + (locked ? "_locked" : ""));
            }
        }
    }
    // A second loop is needed because the jobs keep pointers into these strings. Taken while the
    // vector was still growing, they could be left dangling when it moves its elements.
    for (std::size_t i = 0; i < pictureNames.size(); ++i) {
        const WorldLook look = looks[i / 4];
        // For index 6 the world is 6 / 4 = 1, 6 / 2 = 3 is odd and so big, and 6 is even and so
        // not locked, which matches the name big/world_01.
        const bool big = (i / 2) % 2 == 1, locked = i % 2 == 1;
        jobs.push_back({pictureNames[i].c_str(), [=] { return worldPicture(look, big ? 512 : 256, locked); }});
    }

    // A job paints its own image and shares nothing that changes with the others, but they all
    // write through the same out, so its png has to cope with calls from several threads. The job
    // list must be complete before this point.
    parallelFor(static_cast<int>(jobs.size()), [&](int i) { out.png(jobs[static_cast<std::size_t>(i)].path, jobs[static_cast<std::size_t>(i)].paint()); });
    return out.finish();
}
