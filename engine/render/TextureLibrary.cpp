/*
 * Turns resource paths into shared Texture objects, reading just the PNG header for the size. A
 * request goes from load to tryLoad, which looks in the cache, then asks resolve for a file and
 * readPngSize for its dimensions. When that fails, load hands out a placeholder from a map of its
 * own, so tryLoad still answers null for the path and looks on disk again next time. A texture
 * given to add clears the path's placeholder and its record as missing.
 */
#include "engine/render/TextureLibrary.h"

#include "engine/Log.h"

#include <array>
#include <cstring>
#include <fstream>

namespace engine {

namespace {

// Judges whole path parts by their text alone: "a..b" passes, while "a/../b" is refused although
// it would end up inside the folder.
bool staysInside(const std::filesystem::path& relative) {
    if (relative.empty() || relative.is_absolute() || relative.has_root_name()) {
        return false;
    }
    for (const auto& part : relative) {
        if (part == "..") {
            return false;
        }
    }
    return true;
}

// The first byte is the most significant: 00 00 01 00 gives 256.
std::uint32_t bigEndian32(const unsigned char* bytes) {
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8) |
           std::uint32_t{bytes[3]};
}

}  // namespace

// The 24 bytes are the 8-byte signature, a 4-byte chunk length, "IHDR", then width at offset 16
// and height at 20. A shorter file fails the read. The outputs are written only on success.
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
    // PNG limits sizes to 2^31 - 1; anything larger is a damaged file.
    if (w == 0 || h == 0 || w > 0x7fffffffu || h > 0x7fffffffu) {
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

TextureLibrary::TextureLibrary(std::filesystem::path dataFolder) : dataFolder_(std::move(dataFolder)) {}

// Forgetting the reported misses lets load log a path again when the new folder lacks it too.
void TextureLibrary::setDataFolder(std::filesystem::path dataFolder) {
    dataFolder_ = std::move(dataFolder);
    missing_.clear();
}

std::filesystem::path TextureLibrary::resolve(const std::string& path) const {
    const std::filesystem::path relative(path);
    if (dataFolder_.empty() || !staysInside(relative)) {
        return {};
    }
    std::error_code ec;
    // The exact name wins over the one with ".png" added. With the error code overload, a file
    // system error counts as not found instead of throwing.
    for (const auto& candidate : {dataFolder_ / relative, dataFolder_ / (path + ".png")}) {
        if (std::filesystem::is_regular_file(candidate, ec)) {
            return candidate;
        }
    }
    return {};
}

// The cache key is the path as asked for, so "a" and "a.png" give two Texture objects for one
// file. Failures are not cached, so a file that appears later is found.
std::shared_ptr<Texture> TextureLibrary::tryLoad(const std::string& path) {
    if (auto found = textures_.find(path); found != textures_.end()) {
        return found->second;
    }
    const auto file = resolve(path);
    int width = 0;
    int height = 0;
    if (file.empty() || !readPngSize(file, width, height)) {
        return nullptr;
    }
    auto texture = std::make_shared<Texture>(path, width, height);
    texture->setFile(file.string());
    textures_[path] = texture;
    return texture;
}

std::shared_ptr<Texture> TextureLibrary::load(const std::string& path) {
    if (auto texture = tryLoad(path)) {
        return texture;
    }
    // insert reports true just for a path not yet in the set, which limits the log to one line per
    // path.
    if (missing_.insert(path).second) {
        Log::error("Missing texture, using a placeholder: " + path);
    }
    auto& placeholder = placeholders_[path];
    if (!placeholder) {
        placeholder = std::make_shared<Texture>(Texture::makePlaceholder(path));
    }
    return placeholder;
}

// Holders of the replaced texture or placeholder keep their old object; only later lookups see the
// new one.
void TextureLibrary::add(std::shared_ptr<Texture> texture) {
    if (!texture) {
        return;
    }
    const std::string path = texture->path();
    missing_.erase(path);
    placeholders_.erase(path);
    textures_[path] = std::move(texture);
}

void TextureLibrary::unloadUnused() {
    for (auto* map : {&textures_, &placeholders_}) {
        for (auto it = map->begin(); it != map->end();) {
            // A count of 1 means the map is the sole owner. erase returns the next iterator, as
            // the erased one is no longer valid. Textures made at run time go too, and have no
            // file to come back from.
            it = it->second.use_count() == 1 ? map->erase(it) : std::next(it);
        }
    }
}

}  // namespace engine
