#pragma once

#include "engine/DataFolder.h"
#include "engine/render/Material.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {

class Texture;

// Reads materials from JSON files in the data folder ("Materials/Star" finds
// "Materials/Star.json"):
//     { "shader": "Transparent/Diffuse", "colors": { "_Color": [1, 0.8, 0.2, 1] },
//       "floats": { "_Shininess": 0.4 }, "mainTexture": "Textures/star",
//       "mainTextureOffset": [0, 0], "mainTextureScale": [1, 1], "renderQueue": 3000 }
// Every key is optional; an unknown key or a value of the wrong kind refuses the file with an
// error naming it, and the material is missing.
class MaterialLoader {
public:
    using TextureSource = std::function<std::shared_ptr<Texture>(const std::string& path)>;

    MaterialLoader(DataFolder folder, TextureSource textures)
        : folder_(std::move(folder)), textures_(std::move(textures)) {}

    std::shared_ptr<Material> load(const std::string& path) const;
    // The same from text already read; file names the source in errors.
    std::shared_ptr<Material> parse(const std::string& text, const std::string& file) const;

private:
    DataFolder folder_;
    TextureSource textures_;
};

}  // namespace engine
