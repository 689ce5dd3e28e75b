/*
 * Finds PNG files through a DataFolder and describes each as a Texture holding its size and file
 * name. There is no cache here: every successful tryLoad makes a new Texture, and load makes a new
 * placeholder for each miss. The one thing remembered between calls is which missing paths were
 * already logged.
 */
#include "engine/render/TextureLoader.h"

#include "engine/Log.h"

#include <array>
#include <cstring>
#include <fstream>

namespace engine {

namespace {

// The most significant byte comes first: 00 00 02 80 gives 640.
std::uint32_t bigEndian32(const unsigned char* bytes) {
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8) |
           std::uint32_t{bytes[3]};
}

}  // namespace

// Width sits at offset 16 and height at 20, after the signature, chunk length and "IHDR". Both are
// range-checked before the casts to int, and the outputs stay untouched on failure.
bool readPngSize(const std::filesystem::path& file, int& width, int& height) {
    std::ifstream in(file, std::ios::binary);
    std::array<unsigned char, 24> header{};
    if (!in.read(reinterpret_cast<char*>(header.data()), header.size())) {
        return false;
    }
    static constexpr unsigned char SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (std::memcmp(header.data(), SIGNATURE, 8) != 0 || std::memcmp(header.data() + 12, "IHDR", 4) != 0) {
        return false;
    }
    const std::uint32_t w = bigEndian32(header.data() + 16);
    const std::uint32_t h = bigEndian32(header.data() + 20);
    // PNG limits sizes to 2^31 - 1; anything else is a damaged file.
    if (w == 0 || h == 0 || w > 0x7fffffffu || h > 0x7fffffffu) {
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

std::shared_ptr<Texture> TextureLoader::tryLoad(const std::string& path) const {
    std::string reason;
    // A candidate that exists but is no PNG does not end the search, so a stray file "icon" does
    // not hide "icon.png". The texture keeps the path as asked for, while its file name records
    // which candidate matched.
    for (const std::string& candidate : {path, path + ".png"}) {
        const auto file = folder_.resolve(candidate, reason);
        int width = 0;
        int height = 0;
        if (file && std::filesystem::is_regular_file(*file) && readPngSize(*file, width, height)) {
            auto texture = std::make_shared<Texture>(path, width, height);
            texture->setFile(file->string());
            return texture;
        }
    }
    return nullptr;
}

std::shared_ptr<Texture> TextureLoader::load(const std::string& path) {
    if (auto texture = tryLoad(path)) {
        return texture;
    }
    // insert yields true only the first time, so drawing code that asks repeatedly does not flood
    // the log.
    if (reported_.insert(path).second) {
        Log::error("Missing texture, drawn as a placeholder: " + path);
    }
    return std::make_shared<Texture>(Texture::makePlaceholder(path));
}

}  // namespace engine
