// Checks what the content generators wrote into the build tree against docs/content.md: every
// documented file is there, decodes, is not blank and has the documented size.

#include "engine/audio/SoundClip.h"
#include "engine/render/ObjMeshLoader.h"
#include "engine/render/TextureLoader.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
// Static, so this test's decoder never clashes with one the engine may link.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

const fs::path GENERATED = TARNWICK_GENERATED_DATA_DIR;

// Binary mode keeps the bytes as they are on disk, which the WAV offsets and sizes below depend
// on. A file that cannot be opened gives an empty string rather than an error, so callers notice
// it through their own checks.
std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Path -> size column of every table row of docs/content.md that names a generated file.
std::map<std::string, std::string> documentedFiles() {
    std::map<std::string, std::string> files;
    std::istringstream doc(readFile(fs::path(TARNWICK_SOURCE_DIR) / "docs" / "content.md"));
    std::string line;
    while (std::getline(doc, line)) {
        // A row counts when it opens with a pipe, a space and a backtick, which puts the path at
        // index 3. Headings, separators and prose fall through here.
        if (line.rfind("| `", 0) != 0) continue;
        const auto end = line.find('`', 3);
        const std::string path = line.substr(3, end - 3);
        if (path.find('/') == std::string::npos) continue;  // the catalogue pattern rows
        // The size is the cell right after the path. A row with the path Meshes/a.obj and then the
        // cell 120 triangles yields exactly that text, to be compared as a string later.
        const auto sizeStart = line.find('|', end) + 1;
        const auto sizeEnd = line.find('|', sizeStart);
        std::string size = line.substr(sizeStart, sizeEnd - sizeStart);
        // Trimming also copes with a blank cell: no character is found, the whole string is
        // erased, and the second erase starts at 0 because npos + 1 wraps round.
        size.erase(0, size.find_first_not_of(' '));
        size.erase(size.find_last_not_of(' ') + 1);
        files[path] = size;
    }
    return files;
}

// The extension includes its dot, as in .png. Matching the prefix at position 0 keeps out paths
// that merely contain the folder name further in.
std::map<std::string, std::string> documentedUnder(const std::string& prefix, const std::string& extension) {
    std::map<std::string, std::string> out;
    for (const auto& [path, size] : documentedFiles()) {
        if (path.rfind(prefix, 0) == 0 && fs::path(path).extension() == extension) out[path] = size;
    }
    return out;
}

// Mean colour difference across the wrap-around edge, against the mean between neighbours.
struct Seam {
    // These hold running sums while seamOf loops and become means per row or column at its end.
    double edge = 0, inside = 0;
};
// Expects four bytes a pixel, rows stored one after another. With horizontal set it compares the
// left and right columns over h rows, otherwise the top and bottom rows over w columns.
Seam seamOf(const unsigned char* p, int w, int h, bool horizontal) {
    Seam s;
    auto diff = [&](int x0, int y0, int x1, int y1) {
        double d = 0;
        // The three colour channels are added up, so one pair of pixels can differ by up to 765.
        // Alpha is left out.
        for (int c = 0; c < 3; ++c) d += std::abs(p[(y0 * w + x0) * 4 + c] - p[(y1 * w + x1) * 4 + c]);
        return d;
    };
    const int n = horizontal ? h : w;
    for (int i = 0; i < n; ++i) {
        if (horizontal) {
            s.edge += diff(w - 1, i, 0, i);
            // One pair of columns in the middle of the picture stands for the ordinary step
            // between neighbours.
            s.inside += diff(w / 2 - 1, i, w / 2, i);
        } else {
            s.edge += diff(i, h - 1, i, 0);
            s.inside += diff(i, h / 2 - 1, i, h / 2);
        }
    }
    s.edge /= n;
    s.inside /= n;
    return s;
}

TEST(GeneratedContent, TexturesDecodeAtTheirSizeAndTile) {
    const auto textures = documentedUnder("Textures/", ".png");
    ASSERT_GE(textures.size(), 30u);
    for (const auto& [path, size] : textures) {
        SCOPED_TRACE(path);
        int w = 0, h = 0, channels = 0;
        // Asking for 4 channels gives RGBA whatever the PNG stores, so the fixed stride of 4 below
        // holds.
        unsigned char* pixels = stbi_load((GENERATED / path).string().c_str(), &w, &h, &channels, 4);
        ASSERT_NE(pixels, nullptr) << "missing or not a PNG";
        EXPECT_EQ(std::to_string(w) + "×" + std::to_string(h), size);
        int lowest = 255, highest = 0, transparent = 0;
        for (int i = 0; i < w * h; ++i) {
            const int grey = (pixels[i * 4] + pixels[i * 4 + 1] + pixels[i * 4 + 2]) / 3;
            lowest = std::min(lowest, grey);
            highest = std::max(highest, grey);
            // A pixel counts as transparent below half alpha, so soft edges with alpha 128 or more
            // still count as opaque.
            transparent += pixels[i * 4 + 3] < 128;
        }
        // Plain white on purpose: GUI elements tint it to any colour.
        if (path == "Textures/GUI/white.png") {
            EXPECT_EQ(lowest, 255);
            EXPECT_EQ(transparent, 0);
            stbi_image_free(pixels);
            continue;
        }
        EXPECT_GT(highest - lowest, 20) << "blank";
        // These three folders hold pictures drawn on top of something and need see-through parts.
        // The other textures cover surfaces, so they must be opaque and tile.
        const bool picture = path.rfind("Textures/GUI/", 0) == 0 || path.rfind("Textures/Menu/", 0) == 0 ||
                             path.rfind("Textures/LevelSelect/", 0) == 0;
        if (picture) {
            EXPECT_GT(transparent, 0) << "an icon without a transparent surround";
            EXPECT_LT(transparent, w * h) << "fully transparent";
        } else {
            EXPECT_EQ(transparent, 0);
            // Tiling: the step across the wrap-around edge is no bigger than between neighbours.
            const bool sky = path.rfind("Textures/Sky/", 0) == 0;
            for (bool horizontal : {true, false}) {
                // A sky texture wraps around the horizon, but its top and bottom never meet.
                if (sky && !horizontal) continue;
                const Seam seam = seamOf(pixels, w, h, horizontal);
                // The limit is twice the inner step plus 6. An inner mean of 1 allows an edge
                // below 8, and a picture that is flat in the middle still has some slack instead
                // of a limit of zero.
                EXPECT_LT(seam.edge, seam.inside * 2.0 + 6.0) << (horizontal ? "left-right" : "top-bottom") << " seam";
            }
        }
        stbi_image_free(pixels);
    }
}

TEST(GeneratedContent, MeshesHaveTheirTrianglesFacingOut) {
    const auto meshes = documentedUnder("Meshes/", ".obj");
    ASSERT_GE(meshes.size(), 25u);
    for (const auto& [path, size] : meshes) {
        SCOPED_TRACE(path);
        std::string error;
        const auto mesh = engine::ObjMeshLoader::parse(readFile(GENERATED / path), path, error);
        ASSERT_NE(mesh, nullptr) << error;
        // The count is turned into the wording of the document's size column, so a changed mesh
        // fails until its row is updated.
        EXPECT_EQ(std::to_string(mesh->triangleCount()) + " triangles", size);
        EXPECT_LE(mesh->triangleCount(), 5000u) << "over the budget of a prop";
        EXPECT_TRUE(mesh->hasNormals() && mesh->hasUvs() && mesh->hasColors());
        // Faces wind the way their normals point.
        const auto& v = mesh->vertices();
        const auto& n = mesh->normals();
        const auto& t = mesh->triangles();
        std::size_t against = 0;
        for (std::size_t i = 0; i < t.size(); i += 3) {
            // The cross product of two edges gives the direction the winding faces, and the sum of
            // the three corner normals gives the intended one. A negative dot product means they
            // oppose each other. A triangle without area gives zero and is not counted.
            const glm::vec3 face = glm::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
            if (glm::dot(face, n[t[i]] + n[t[i + 1]] + n[t[i + 2]]) < 0) ++against;
        }
        EXPECT_EQ(against, 0u);
        EXPECT_GT(glm::length(mesh->bounds().size()), 0.1f);
    }
}

// Puts four bytes together with the lowest first, whatever the byte order of the machine. Each
// char goes through unsigned char, or a byte of 0x80 and above would be sign-extended and spoil
// the higher bits. Bytes 44 AC 00 00 give 0xAC44, which is 44100. The caller makes sure that at +
// 3 is inside the string.
std::uint32_t le32(const std::string& s, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(s[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 3])) << 24;
}
std::uint16_t le16(const std::string& s, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(s[at]) | static_cast<unsigned char>(s[at + 1]) << 8);
}

TEST(GeneratedContent, SoundsArePcmAtTheirLengthAndAudible) {
    auto sounds = documentedUnder("Sounds/", ".wav");
    const auto music = documentedUnder("Music/", ".wav");
    sounds.insert(music.begin(), music.end());
    ASSERT_GE(sounds.size(), 16u);
    for (const auto& [path, size] : sounds) {
        SCOPED_TRACE(path);
        const std::string wav = readFile(GENERATED / path);
        // The fixed offsets below reach up to byte 43, so a shorter file has to stop here.
        ASSERT_GE(wav.size(), 44u);
        ASSERT_EQ(wav.compare(0, 4, "RIFF"), 0);
        ASSERT_EQ(wav.compare(8, 8, "WAVEfmt "), 0);
        EXPECT_EQ(le16(wav, 20), 1);  // PCM
        EXPECT_EQ(le16(wav, 22), 1);  // mono
        EXPECT_EQ(le32(wav, 24), 44100u);
        EXPECT_EQ(le16(wav, 34), 16);
        ASSERT_EQ(wav.compare(36, 4, "data"), 0);
        const std::uint32_t bytes = le32(wav, 40);
        // The samples must fill the rest of the file exactly: a truncated file fails, and so does
        // one with further chunks after the data.
        ASSERT_EQ(wav.size(), 44u + bytes);
        char length[32];
        // Two bytes make one mono sample, so 88200 bytes are 44100 samples and read 1.00 s.
        std::snprintf(length, sizeof length, "%.2f s", static_cast<double>(bytes / 2) / 44100.0);
        EXPECT_EQ(length, size);
        int peak = 0;
        for (std::size_t i = 44; i + 1 < wav.size(); i += 2) {
            // The unsigned value is reinterpreted as signed, then widened to int before abs, so
            // that -32768 has a positive counterpart.
            peak = std::max(peak, std::abs(static_cast<int>(static_cast<std::int16_t>(le16(wav, i)))));
        }
        // The loudest sample has to exceed 8191, a quarter of full scale, and stay below full
        // scale itself.
        EXPECT_GT(peak, 32767 / 4) << "too quiet";
        EXPECT_LT(peak, 32767) << "clipped";
        // No click: a loop steps across its seam no further than it does inside, and an effect
        // starts and ends at rest.
        const std::size_t count = bytes / 2;
        const auto sample = [&](std::size_t i) { return static_cast<int>(static_cast<std::int16_t>(le16(wav, 44 + 2 * i))); };
        const bool loops = path.rfind("Music/", 0) == 0 || path.ends_with("_loop.wav");
        if (loops) {
            int largestStep = 0;
            for (std::size_t i = 1; i < count; ++i) largestStep = std::max(largestStep, std::abs(sample(i) - sample(i - 1)));
            // The step from the last sample back to the first is measured against the largest step
            // within the sound, so a loud or bright loop is allowed a larger one.
            EXPECT_LE(std::abs(sample(0) - sample(count - 1)), largestStep) << "a click where the loop joins";
        } else {
            // 328 is about one percent of full scale.
            EXPECT_LT(std::abs(sample(0)), 328) << "starts with a click";
            EXPECT_LT(std::abs(sample(count - 1)), 328) << "ends with a click";
        }
        // And the engine's own reader takes it.
        engine::SoundFormat format;
        ASSERT_TRUE(engine::readSoundFormat(wav, format));
        EXPECT_EQ(format.frequency, 44100);
        EXPECT_EQ(format.channels, 1);
        EXPECT_NEAR(format.length, static_cast<double>(bytes / 2) / 44100.0, 1e-6);
    }
}

TEST(GeneratedContent, EveryDiscOfTheCatalogueHasItsPictures) {
    std::ifstream in(fs::path(TARNWICK_DATA_DIR) / "catalogue" / "volisks.json");
    const auto catalogue = nlohmann::json::parse(in);
    std::set<std::string> names;
    for (const auto& entry : catalogue.at("volisks")) {
        const std::string name = entry.at("textureName");
        names.insert(name);
        // Each texture name stands for four square files: the plain name and _2d at 128 pixels,
        // _big and _2d_big at 256.
        for (const auto& [suffix, side] : {std::pair{"", 128}, {"_big", 256}, {"_2d", 128}, {"_2d_big", 256}}) {
            const fs::path file = GENERATED / "Textures" / "Volisks" / (name + suffix + ".png");
            int w = 0, h = 0;
            EXPECT_TRUE(engine::readPngSize(file, w, h)) << file;
            EXPECT_EQ(w, side) << file;
            EXPECT_EQ(h, side) << file;
        }
    }
    // The set drops repeated names, so it is smaller than the catalogue as soon as two entries
    // share one.
    EXPECT_EQ(names.size(), catalogue.at("volisks").size()) << "two discs share a texture name";
}

TEST(GeneratedContent, EveryGeneratedFileIsDocumented) {
    const auto documented = documentedFiles();
    // The iterator does not descend into subfolders, which is why LevelSelect/big is listed on its
    // own.
    for (const char* folder : {"Textures/Terrain", "Textures/Water", "Textures/Sky", "Textures/GUI", "Textures/Menu",
                               "Textures/LevelSelect", "Textures/LevelSelect/big", "Meshes", "Sounds", "Music"}) {
        ASSERT_TRUE(fs::is_directory(GENERATED / folder)) << folder;
        for (const auto& file : fs::directory_iterator(GENERATED / folder)) {
            if (!file.is_regular_file()) continue;
            // The generic form uses forward slashes on each platform, matching the way the
            // document writes its paths.
            const std::string path = fs::relative(file.path(), GENERATED).generic_string();
            EXPECT_TRUE(documented.count(path)) << path << " is not in docs/content.md";
        }
    }
}

// A sound named in a scene or template that nothing generates would stay silent in the game.
TEST(GeneratedContent, EverySoundTheDataNamesIsGenerated) {
    int names = 0;
    for (const auto& entry : fs::recursive_directory_iterator(TARNWICK_DATA_DIR)) {
        if (entry.path().extension() != ".json") continue;
        const std::string text = readFile(entry.path());
        // The opening quote is part of the search text, so a match is the start of a JSON string
        // and not a folder name in the middle of one.
        for (const char* folder : {"\"Sounds/", "\"Music/"}) {
            for (auto at = text.find(folder); at != std::string::npos; at = text.find(folder, at + 1)) {
                // The path runs from after the opening quote to the closing one. The data names
                // sounds without an extension, so .wav is added for the lookup.
                const std::string path = text.substr(at + 1, text.find('"', at + 1) - at - 1);
                ++names;
                EXPECT_TRUE(fs::exists(GENERATED / (path + ".wav")) || fs::exists(fs::path(TARNWICK_DATA_DIR) / (path + ".wav")))
                    << path << " named in " << fs::relative(entry.path(), TARNWICK_DATA_DIR).generic_string();
            }
        }
    }
    // Without this the test would pass if the search matched nothing at all.
    EXPECT_GT(names, 0);
}

}  // namespace
