// Writes a placeholder picture for every texture the disc, trophy and upgrade catalogues name,
// so that each of their resource paths resolves until the real artwork exists. The pictures are
// deterministic: the same catalogue always gives the same files.
//
// make_catalogue_textures <data folder> <output folder>
//   reads <data folder>/catalogue/{volisks,trophies,upgrades}.json and writes
//   <output folder>/<resource path>.png for each texture path.

#include <nlohmann/json.hpp>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

struct Colour {
    std::uint8_t r, g, b, a;
};

std::uint32_t hashOf(const std::string& text) {
    std::uint32_t h = 2166136261u;  // FNV-1a
    for (unsigned char c : text) {
        h = (h ^ c) * 16777619u;
    }
    return h;
}

// Bright, saturated colours that suit a sunny outdoor game; the hash picks hue and lightness.
Colour colourFrom(std::uint32_t seed, float lightness = 0.55f) {
    const float hue = static_cast<float>(seed % 360u);
    const float s = 0.75f;
    const float l = lightness;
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
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return {byte(r + m), byte(g + m), byte(b + m), 255};
}

class Image {
public:
    Image(int width, int height, Colour fill) : width_(width), height_(height), pixels_(width * height * 4) {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                set(x, y, fill);
            }
        }
    }

    int width() const { return width_; }
    int height() const { return height_; }

    void set(int x, int y, Colour c) {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
        auto* p = &pixels_[static_cast<std::size_t>((y * width_ + x) * 4)];
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
        p[3] = c.a;
    }

    // Calls paint(u, v) for every pixel with u, v in -1..1 from the centre; it returns whether
    // to set the colour it wrote.
    template <typename Paint>
    void shade(Paint paint) {
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(width_) * 2.0f - 1.0f;
                // rows are written top first; v grows upwards
                const float v = 1.0f - (static_cast<float>(y) + 0.5f) / static_cast<float>(height_) * 2.0f;
                Colour c{};
                if (paint(u, v, c)) set(x, y, c);
            }
        }
    }

    bool save(const fs::path& file) const {
        std::error_code ec;
        fs::create_directories(file.parent_path(), ec);
        return stbi_write_png(file.string().c_str(), width_, height_, 4, pixels_.data(), width_ * 4) != 0;
    }

private:
    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
};

bool insideStar(float u, float v, float outer, float inner) {
    const float angle = std::atan2(u, v);  // zero at the top
    const float r = std::sqrt(u * u + v * v);
    const float sector = 2.0f * 3.14159265f / 5.0f;
    float a = std::fmod(angle + 2.0f * 3.14159265f, sector) / sector;  // 0..1 within one point
    a = std::fabs(a - 0.5f) * 2.0f;                                     // 1 at the tips, 0 between
    return r <= inner + (outer - inner) * a;
}

// A disc seen from above: body colour, a lighter rim and one of a few patterns.
Image discPicture(const std::string& seedText, int size, bool transparentOutside) {
    const std::uint32_t h = hashOf(seedText);
    const Colour body = colourFrom(h);
    const Colour accent = colourFrom(h / 360u + 137u, 0.8f);
    const Colour rim = colourFrom(h, 0.35f);
    const int pattern = static_cast<int>((h >> 12) % 4u);
    Image image(size, size, transparentOutside ? Colour{0, 0, 0, 0} : rim);
    image.shade([&](float u, float v, Colour& out) {
        const float r = std::sqrt(u * u + v * v);
        if (r > 0.98f) return false;
        if (r > 0.86f) {
            out = rim;
            return true;
        }
        out = body;
        switch (pattern) {
            case 0: if (std::fmod(r * 5.0f, 1.0f) < 0.35f) out = accent; break;          // rings
            case 1: if (std::fmod((u + v) * 3.0f + 3.0f, 1.0f) < 0.4f) out = accent; break;  // stripes
            case 2: if (insideStar(u, v, 0.6f, 0.28f)) out = accent; break;              // star
            default: {                                                                   // dots
                const float du = std::fmod(u * 3.0f + 3.0f, 1.0f) - 0.5f;
                const float dv = std::fmod(v * 3.0f + 3.0f, 1.0f) - 0.5f;
                if (du * du + dv * dv < 0.06f) out = accent;
            }
        }
        return true;
    });
    return image;
}

// A round badge with a star, the colour picked from the trophy's path.
Image trophyPicture(const std::string& seedText, int size) {
    const std::uint32_t h = hashOf(seedText);
    const Colour gold{236, 184, 48, 255};
    const Colour ribbon = colourFrom(h);
    Image image(size, size, Colour{0, 0, 0, 0});
    image.shade([&](float u, float v, Colour& out) {
        const float r = std::sqrt(u * u + v * v);
        if (r > 0.95f) return false;
        out = r > 0.8f ? ribbon : gold;
        if (insideStar(u, v, 0.62f, 0.3f)) out = Colour{255, 244, 200, 255};
        return true;
    });
    return image;
}

// A rounded tile with one pip per level; the pips up to `level` are lit.
Image upgradePicture(const std::string& seedText, int level, int levelCount, int size) {
    const Colour tile = colourFrom(hashOf(seedText), 0.5f);
    const Colour lit{255, 230, 90, 255};
    const Colour unlit{60, 60, 70, 255};
    const int pips = std::max(levelCount - 1, 1);
    Image image(size, size, Colour{0, 0, 0, 0});
    image.shade([&](float u, float v, Colour& out) {
        const float cu = std::max(std::fabs(u) - 0.7f, 0.0f);
        const float cv = std::max(std::fabs(v) - 0.7f, 0.0f);
        if (cu * cu + cv * cv > 0.06f) return false;  // corners rounded off
        out = tile;
        if (v < -0.55f && v > -0.8f) {
            const float slot = (u + 0.8f) / 1.6f * static_cast<float>(pips);
            const int index = static_cast<int>(std::floor(slot));
            if (index >= 0 && index < pips && std::fmod(slot, 1.0f) < 0.75f) {
                out = index < level ? lit : unlit;
            }
        }
        if (insideStar(u, v - 0.15f, 0.45f, 0.2f)) out = level > 0 ? lit : Colour{230, 230, 230, 255};
        return true;
    });
    return image;
}

bool readJson(const fs::path& file, Json& out) {
    std::ifstream in(file);
    if (!in) {
        std::cerr << "make_catalogue_textures: cannot open " << file << "\n";
        return false;
    }
    out = Json::parse(in, nullptr, false);
    if (out.is_discarded()) {
        std::cerr << "make_catalogue_textures: " << file << " is not valid JSON\n";
        return false;
    }
    return true;
}

// Resource paths come from our own data, but a path that leaves the output folder is refused
// all the same.
bool safeResourcePath(const std::string& path) {
    const fs::path p(path);
    if (path.empty() || p.is_absolute()) return false;
    return std::none_of(p.begin(), p.end(), [](const fs::path& part) { return part == ".."; });
}

class Writer {
public:
    explicit Writer(fs::path root) : root_(std::move(root)) {}

    void write(const std::string& resourcePath, const Image& image) {
        if (!safeResourcePath(resourcePath)) {
            std::cerr << "make_catalogue_textures: refusing texture path \"" << resourcePath << "\"\n";
            failed_ = true;
            return;
        }
        if (!image.save(root_ / (resourcePath + ".png"))) {
            std::cerr << "make_catalogue_textures: cannot write " << resourcePath << ".png\n";
            failed_ = true;
            return;
        }
        ++written_;
    }

    bool failed() const { return failed_; }
    int written() const { return written_; }

private:
    fs::path root_;
    bool failed_ = false;
    int written_ = 0;
};

std::string stringField(const Json& object, const char* name) {
    const auto it = object.find(name);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: make_catalogue_textures <data folder> <output folder>\n";
        return 2;
    }
    const fs::path catalogue = fs::path(argv[1]) / "catalogue";
    Writer writer{fs::path(argv[2])};

    Json volisks;
    Json trophies;
    Json upgrades;
    if (!readJson(catalogue / "volisks.json", volisks) || !readJson(catalogue / "trophies.json", trophies) ||
        !readJson(catalogue / "upgrades.json", upgrades)) {
        return 1;
    }

    for (const Json& entry : volisks.value("volisks", Json::array())) {
        const std::string name = stringField(entry, "textureName");
        if (name.empty()) continue;
        const std::string base = "Textures/Volisks/" + name;
        writer.write(base, discPicture(name, 64, false));
        writer.write(base + "_big", discPicture(name, 128, false));
        writer.write(base + "_2d", discPicture(name, 64, true));
        writer.write(base + "_2d_big", discPicture(name, 128, true));
    }

    for (const Json& entry : trophies.value("trophyData", Json::array())) {
        const std::string path = stringField(entry, "texture");
        if (!path.empty()) writer.write(path, trophyPicture(path, 128));
    }

    for (const Json& entry : upgrades.value("upgradeData", Json::array())) {
        const auto textures = entry.value("levelTextures", Json::array());
        const int levels = static_cast<int>(textures.size());
        for (int level = 0; level < levels; ++level) {
            if (!textures[static_cast<std::size_t>(level)].is_string()) continue;
            const std::string path = textures[static_cast<std::size_t>(level)].get<std::string>();
            writer.write(path, upgradePicture(stringField(entry, "refId") + stringField(entry, "wallPaperFilename"),
                                              level, levels, 128));
        }
    }

    if (writer.failed()) return 1;
    std::cout << "make_catalogue_textures: wrote " << writer.written() << " textures\n";
    return 0;
}
