#pragma once

#include "engine/DataFolder.h"
#include "engine/render/Texture.h"

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_set>

namespace engine {

// Finds textures by resource path in the data folder: the path as given, or with ".png"
// added. Only the size is read here; a drawing backend decodes the file when it uploads it.
// Engine::resources() keeps what was loaded.
class TextureLoader {
public:
    explicit TextureLoader(DataFolder folder) : folder_(std::move(folder)) {}

    // Null when there is no such texture (the caller reports it in its own words).
    std::shared_ptr<Texture> tryLoad(const std::string& path) const;
    // A placeholder when there is no such texture; each missing path is logged once.
    std::shared_ptr<Texture> load(const std::string& path);

private:
    DataFolder folder_;
    std::unordered_set<std::string> reported_;
};

// Width and height from a PNG file's header, without decoding it; false when it is no PNG.
bool readPngSize(const std::filesystem::path& file, int& width, int& height);

}  // namespace engine
