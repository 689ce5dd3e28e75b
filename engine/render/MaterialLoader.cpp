/*
 * Turns JSON text into a Material. Loading finds the text in the data folder and hands it to the
 * parser, which checks and applies one key at a time to a fresh material. The first bad key is
 * logged and ends the parse with null, so a caller gets a complete material or none.
 */
#include "engine/render/MaterialLoader.h"

#include "engine/Log.h"

#include <nlohmann/json.hpp>

namespace engine {

namespace {

using nlohmann::json;

// out needs room for maxCount floats; places beyond the array's length keep what the caller put
// there. A false result can leave earlier elements already written, so the target is to be
// discarded.
bool readFloats(const json& value, float* out, std::size_t minCount, std::size_t maxCount) {
    if (!value.is_array() || value.size() < minCount || value.size() > maxCount) {
        return false;
    }
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (!value[i].is_number()) {
            return false;
        }
        out[i] = value[i].get<float>();
    }
    return true;
}

}  // namespace

std::shared_ptr<Material> MaterialLoader::load(const std::string& path) const {
    std::string text;
    std::string reason;
    // The first file that can be read decides: if its text is refused, the second candidate is not
    // tried. The plain path serves callers that already give the extension.
    for (const std::string& candidate : {path + ".json", path}) {
        if (folder_.read(candidate, text, reason)) {
            auto material = parse(text, candidate);
            if (material) {
                // The name is the path asked for, without the ".json" that may have been added.
                material->setName(path);
            }
            return material;
        }
    }
    return nullptr;
}

std::shared_ptr<Material> MaterialLoader::parse(const std::string& text, const std::string& file) const {
    auto fail = [&](const std::string& what) {
        Log::error("Material " + file + ": " + what);
        return std::shared_ptr<Material>();
    };
    // The false turns exceptions off, so malformed text comes back as a discarded value to test
    // for.
    const json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        return fail("not valid JSON");
    }
    if (!doc.is_object()) {
        return fail("expected an object");
    }
    auto material = std::make_shared<Material>();
    for (const auto& [key, value] : doc.items()) {
        if (key == "shader") {
            if (!value.is_string()) return fail("\"shader\" must be a string");
            material->setShaderName(value.get<std::string>());
        } else if (key == "colors") {
            if (!value.is_object()) return fail("\"colors\" must be an object");
            for (const auto& [name, colour] : value.items()) {
                // Starting from opaque white gives a three-number colour its alpha: [1, 0.8, 0.2]
                // becomes (1, 0.8, 0.2, 1).
                glm::vec4 c(1.0f);
                if (!readFloats(colour, &c.x, 3, 4)) return fail("colour \"" + name + "\" must be [r, g, b] or [r, g, b, a]");
                material->setColor(name, c);
            }
        } else if (key == "floats") {
            if (!value.is_object()) return fail("\"floats\" must be an object");
            for (const auto& [name, number] : value.items()) {
                if (!number.is_number()) return fail("float \"" + name + "\" must be a number");
                material->setFloat(name, number.get<float>());
            }
        } else if (key == "mainTexture") {
            if (value.is_null()) continue;
            if (!value.is_string()) return fail("\"mainTexture\" must be a resource path or null");
            // Without a texture source the key is still checked, but the material gets no texture.
            if (textures_) material->setMainTexture(textures_(value.get<std::string>()));
        } else if (key == "mainTextureOffset" || key == "mainTextureScale") {
            glm::vec2 v(0.0f);
            if (!readFloats(value, &v.x, 2, 2)) return fail("\"" + key + "\" must be [x, y]");
            if (key == "mainTextureOffset") {
                material->setMainTextureOffset(v);
            } else {
                material->setMainTextureScale(v);
            }
        } else if (key == "renderQueue") {
            // The integer test comes first because converting a string would throw and 2.5 would
            // be cut to 2. Negatives are refused here since setRenderQueue takes them as a request
            // to drop the explicit queue.
            if (!value.is_number_integer() || value.get<long long>() < 0 || value.get<long long>() > 5000) {
                return fail("\"renderQueue\" must be an integer from 0 to 5000");
            }
            material->setRenderQueue(value.get<int>());
        } else {
            return fail("unknown key \"" + key + "\"");
        }
    }
    return material;
}

}  // namespace engine
