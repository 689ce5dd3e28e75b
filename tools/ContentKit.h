// Small pieces every content generator shares: colours, a float RGBA image with soft-edged
// drawing, tiling noise, hashing and a writer that keeps output inside the output folder.
// Every generator is one .cpp that includes this header once, so the stb implementations are
// compiled here.
#pragma once

#include <zlib.h>

#include <cstdlib>

// PNG compression goes through zlib at its fastest level: stb's own deflate is several times
// slower, and generation time matters more than the size of files in the build tree.
static unsigned char* kitZlibCompress(unsigned char* data, int length, int* outLength, int /*quality*/) {
    uLongf size = compressBound(static_cast<uLong>(length));
    auto* out = static_cast<unsigned char*>(std::malloc(size));
    if (!out || compress2(out, &size, data, static_cast<uLong>(length), 2) != Z_OK) {
        std::free(out);
        return nullptr;
    }
    *outLength = static_cast<int>(size);
    return out;
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STBIW_ZLIB_COMPRESS kitZlibCompress
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#define STB_PERLIN_IMPLEMENTATION
#include <stb_perlin.h>
#pragma GCC diagnostic pop

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <atomic>
#include <filesystem>
#include <mutex>
#include <thread>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace kit {

namespace fs = std::filesystem;

constexpr float PI = 3.14159265358979f;

inline std::uint32_t hashOf(const std::string& text) {
    std::uint32_t h = 2166136261u;  // FNV-1a
    for (unsigned char c : text) {
        h = (h ^ c) * 16777619u;
    }
    return h;
}

// A small deterministic generator (xorshift); the same seed gives the same content everywhere.
class Rng {
public:
    // Neighbouring seeds must not give similar sequences, so the seed is scrambled first.
    explicit Rng(std::uint32_t seed) : state_(scramble(seed)) {}
    std::uint32_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    float uniform() { return static_cast<float>(next() >> 8) / 16777216.0f; }
    float range(float lo, float hi) { return lo + (hi - lo) * uniform(); }
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint32_t>(n)); }

private:
    static std::uint32_t scramble(std::uint32_t x) {
        x += 0x9e3779b9u;
        x = (x ^ (x >> 16)) * 0x85ebca6bu;
        x = (x ^ (x >> 13)) * 0xc2b2ae35u;
        x ^= x >> 16;
        return x ? x : 0x9e3779b9u;
    }
    std::uint32_t state_;
};

struct Rgba {
    float r = 0, g = 0, b = 0, a = 1;
    bool operator==(const Rgba&) const = default;
};

inline Rgba rgb(int hex, float alpha = 1.0f) {
    return {static_cast<float>((hex >> 16) & 255) / 255.0f, static_cast<float>((hex >> 8) & 255) / 255.0f,
            static_cast<float>(hex & 255) / 255.0f, alpha};
}

inline Rgba hsl(float hueDegrees, float s, float l, float alpha = 1.0f) {
    const float hue = std::fmod(std::fmod(hueDegrees, 360.0f) + 360.0f, 360.0f);
    const float c = (1.0f - std::fabs(2.0f * l - 1.0f)) * s;
    const float hp = hue / 60.0f;
    const float x = c * (1.0f - std::fabs(std::fmod(hp, 2.0f) - 1.0f));
    float r = 0, g = 0, b = 0;
    if (hp < 1) { r = c; g = x; }
    else if (hp < 2) { r = x; g = c; }
    else if (hp < 3) { g = c; b = x; }
    else if (hp < 4) { g = x; b = c; }
    else if (hp < 5) { r = x; b = c; }
    else { r = c; b = x; }
    const float m = l - c / 2.0f;
    return {r + m, g + m, b + m, alpha};
}

inline float len(float x, float y) { return std::sqrt(x * x + y * y); }
inline float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float mix(float a, float b, float t) { return a + (b - a) * t; }
inline Rgba mix(const Rgba& a, const Rgba& b, float t) {
    return {mix(a.r, b.r, t), mix(a.g, b.g, t), mix(a.b, b.b, t), mix(a.a, b.a, t)};
}
inline Rgba scale(const Rgba& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
inline Rgba withAlpha(Rgba c, float a) {
    c.a = a;
    return c;
}
inline float smoothstep(float e0, float e1, float x) {
    const float t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3.0f - 2.0f * t);
}
// Coverage of a shape given its signed distance (negative inside) and the width of a pixel.
inline float cover(float distance, float pixel) { return clamp01(0.5f - distance / pixel); }

// Source-over compositing of c with extra coverage k.
inline Rgba over(const Rgba& dst, const Rgba& src, float k = 1.0f) {
    const float a = clamp01(src.a * k);
    const float outA = a + dst.a * (1.0f - a);
    if (outA <= 0.0f) return {0, 0, 0, 0};
    auto channel = [&](float s, float d) { return (s * a + d * dst.a * (1.0f - a)) / outA; };
    return {channel(src.r, dst.r), channel(src.g, dst.g), channel(src.b, dst.b), outA};
}

// Periodic fractal noise in 0..1 around 0.5: x and y in cells, wrapping every `period` cells
// (a power of two up to 256), so a texture built from it tiles.
inline float tilingNoise(float x, float y, int period, int octaves, float seed, float gain = 0.5f) {
    float sum = 0.0f;
    float amplitude = 1.0f;
    float norm = 0.0f;
    int wrap = period;
    for (int o = 0; o < octaves && wrap <= 256; ++o) {
        sum += amplitude * stb_perlin_noise3(x, y, seed + static_cast<float>(o) * 7.31f, wrap, wrap, 0);
        norm += amplitude;
        amplitude *= gain;
        x *= 2.0f;
        y *= 2.0f;
        wrap *= 2;
    }
    return clamp01(0.5f + 0.5f * sum / norm * 1.4f);
}

// Distance from p to the segment a-b.
inline float segmentDistance(float px, float py, float ax, float ay, float bx, float by) {
    const float dx = bx - ax, dy = by - ay;
    const float len2 = dx * dx + dy * dy;
    const float t = len2 > 0 ? clamp01(((px - ax) * dx + (py - ay) * dy) / len2) : 0.0f;
    const float ex = px - (ax + t * dx), ey = py - (ay + t * dy);
    return std::sqrt(ex * ex + ey * ey);
}

// Signed distance to a five- (or n-) pointed star centred at the origin, tip up.
inline float starDistance(float x, float y, float outer, float inner, int points = 5) {
    const float sector = 2.0f * PI / static_cast<float>(points);
    float angle = std::atan2(x, y);
    angle = std::fmod(angle + 2.0f * PI + sector / 2.0f, sector) - sector / 2.0f;
    const float r = std::sqrt(x * x + y * y);
    // Work in one half-sector: the edge runs from the tip (outer, 0) to the notch (inner, sector/2).
    const float a = std::fabs(angle);
    const float px = r * std::cos(a), py = r * std::sin(a);
    const float tx = outer, ty = 0.0f;
    const float nx = inner * std::cos(sector / 2.0f), ny = inner * std::sin(sector / 2.0f);
    const float d = segmentDistance(px, py, tx, ty, nx, ny);
    // Inside when on the centre's side of the edge line.
    const float cross = (nx - tx) * (py - ty) - (ny - ty) * (px - tx);
    return cross > 0 ? -d : d;
}

// Signed distance to a rounded box centred at the origin.
inline float roundedBoxDistance(float x, float y, float halfW, float halfH, float radius) {
    const float qx = std::fabs(x) - halfW + radius, qy = std::fabs(y) - halfH + radius;
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

class Image {
public:
    Image(int width, int height, Rgba fill = {0, 0, 0, 0})
        : width_(width), height_(height), pixels_(static_cast<std::size_t>(width * height), fill) {}

    int width() const { return width_; }
    int height() const { return height_; }
    Rgba& at(int x, int y) { return pixels_[static_cast<std::size_t>(y * width_ + x)]; }
    const Rgba& at(int x, int y) const { return pixels_[static_cast<std::size_t>(y * width_ + x)]; }
    Rgba wrapped(int x, int y) const {
        x = ((x % width_) + width_) % width_;
        y = ((y % height_) + height_) % height_;
        return at(x, y);
    }

    // Calls paint(u, v, pixel, current) for every pixel: u, v in -1..1 from the centre (v up),
    // pixel the width of one pixel in those units; it returns the new colour.
    template <typename Paint> void shade(Paint paint) {
        const float pixel = 2.0f / static_cast<float>(width_);
        for (int y = 0; y < height_; ++y) {
            const float v = 1.0f - (static_cast<float>(y) + 0.5f) / static_cast<float>(height_) * 2.0f;
            for (int x = 0; x < width_; ++x) {
                const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(width_) * 2.0f - 1.0f;
                at(x, y) = paint(u, v, pixel, at(x, y));
            }
        }
    }
    // The same with texel coordinates 0..1 (x right, y down), for tiling textures.
    template <typename Paint> void fill(Paint paint) {
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                at(x, y) = paint((static_cast<float>(x) + 0.5f) / static_cast<float>(width_),
                                 (static_cast<float>(y) + 0.5f) / static_cast<float>(height_), x, y);
            }
        }
    }

    // A box-filtered copy at half the size.
    Image halved() const {
        Image out(width_ / 2, height_ / 2);
        for (int y = 0; y < out.height_; ++y) {
            for (int x = 0; x < out.width_; ++x) {
                Rgba sum{0, 0, 0, 0};
                for (int k = 0; k < 4; ++k) {
                    const Rgba& p = at(2 * x + (k & 1), 2 * y + (k >> 1));
                    // Weighted by alpha so transparent pixels do not darken the edge.
                    sum.r += p.r * p.a;
                    sum.g += p.g * p.a;
                    sum.b += p.b * p.a;
                    sum.a += p.a;
                }
                out.at(x, y) = sum.a > 0 ? Rgba{sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, sum.a / 4.0f}
                                         : Rgba{0, 0, 0, 0};
            }
        }
        return out;
    }

    std::vector<std::uint8_t> bytes() const {
        std::vector<std::uint8_t> out(pixels_.size() * 4);
        auto byte = [](float v) { return static_cast<std::uint8_t>(clamp01(v) * 255.0f + 0.5f); };
        for (std::size_t i = 0; i < pixels_.size(); ++i) {
            out[i * 4 + 0] = byte(pixels_[i].r);
            out[i * 4 + 1] = byte(pixels_[i].g);
            out[i * 4 + 2] = byte(pixels_[i].b);
            out[i * 4 + 3] = byte(pixels_[i].a);
        }
        return out;
    }

private:
    int width_;
    int height_;
    std::vector<Rgba> pixels_;
};

// Runs work(i) for i in 0..count-1 on all cores; each item must be independent of the others.
template <typename Work> void parallelFor(int count, Work work) {
    const int threads = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 16);
    std::atomic<int> next{0};
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) {
        pool.emplace_back([&] {
            for (int i = next++; i < count; i = next++) work(i);
        });
    }
    for (auto& thread : pool) thread.join();
}

// Resource paths are our own, but one that would leave the output folder is refused all the same.
inline bool safeResourcePath(const std::string& path) {
    const fs::path p(path);
    if (path.empty() || p.is_absolute()) return false;
    return std::none_of(p.begin(), p.end(), [](const fs::path& part) { return part == ".."; });
}

// Writes files under the output folder by resource path and remembers whether anything failed.
class Writer {
public:
    Writer(std::string tool, fs::path root) : tool_(std::move(tool)), root_(std::move(root)) {
        // One filter for every row (Paeth suits painted and noisy pictures alike) instead of
        // trying all five per row.
        stbi_write_force_png_filter = 4;
    }

    bool png(const std::string& resourcePath, const Image& image) {
        const auto file = target(resourcePath + ".png");
        if (file.empty()) return false;
        const auto data = image.bytes();
        if (!stbi_write_png(file.string().c_str(), image.width(), image.height(), 4, data.data(),
                            image.width() * 4)) {
            return fail("cannot write " + file.string());
        }
        ++written_;
        return true;
    }

    bool bytes(const std::string& resourceFile, const std::string& content) {
        const auto file = target(resourceFile);
        if (file.empty()) return false;
        std::ofstream out(file, std::ios::binary);
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        if (!out) return fail("cannot write " + file.string());
        ++written_;
        return true;
    }

    bool failed() const { return failed_; }
    int written() const { return written_; }
    int finish() const {
        if (failed_) return 1;
        std::cout << tool_ << ": wrote " << written_ << " files\n";
        return 0;
    }

private:
    fs::path target(const std::string& resourceFile) {
        if (!safeResourcePath(resourceFile)) {
            fail("refusing resource path \"" + resourceFile + "\"");
            return {};
        }
        const fs::path file = root_ / resourceFile;
        std::lock_guard lock(mutex_);
        std::error_code ec;
        fs::create_directories(file.parent_path(), ec);
        return file;
    }
    bool fail(const std::string& what) {
        std::lock_guard lock(mutex_);
        std::cerr << tool_ << ": " << what << "\n";
        failed_ = true;
        return false;
    }

    std::string tool_;
    fs::path root_;
    // Generators write from several threads.
    std::atomic<bool> failed_{false};
    std::atomic<int> written_{0};
    std::mutex mutex_;
};

}  // namespace kit
