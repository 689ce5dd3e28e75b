#pragma once

#include "engine/render/Texture.h"

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace engine {

// Loads textures by resource path from the data folder and keeps them once loaded. A path is
// relative to the data folder, with or without its ".png"; a path that would leave the folder
// (absolute, or with "..") is treated as missing.
class TextureLibrary {
public:
    explicit TextureLibrary(std::filesystem::path dataFolder = {});

    void setDataFolder(std::filesystem::path dataFolder);
    const std::filesystem::path& dataFolder() const { return dataFolder_; }

    // The texture, or null when there is none (the caller reports it in its own words).
    std::shared_ptr<Texture> tryLoad(const std::string& path);
    // The texture, or a placeholder when there is none; the miss is logged once per path.
    std::shared_ptr<Texture> load(const std::string& path);

    // Puts a texture made at run time under its path, replacing what was there.
    void add(std::shared_ptr<Texture> texture);

    // Forgets textures that nobody else holds (after a scene change).
    void unloadUnused();
    std::size_t size() const { return textures_.size(); }

private:
    std::filesystem::path resolve(const std::string& path) const;

    std::filesystem::path dataFolder_;
    std::unordered_map<std::string, std::shared_ptr<Texture>> textures_;
    std::unordered_map<std::string, std::shared_ptr<Texture>> placeholders_;
    std::unordered_set<std::string> missing_;
};

// Width and height from a PNG file's header, without decoding it; false when it is no PNG.
bool readPngSize(const std::filesystem::path& file, int& width, int& height);

}  // namespace engine
