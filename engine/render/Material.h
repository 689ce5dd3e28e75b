#pragma once

#include "engine/render/Texture.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace engine {

// A shader by name with named colour and float properties and a main texture. The queue comes
// from the shader's name unless one is set: names with "Transparent", "Particles", "GUI" or
// "Additive" draw in the transparent queue, all others with the opaque geometry.
class Material {
public:
    static constexpr const char* MAIN_COLOR = "_Color";

    explicit Material(std::string shaderName = "Diffuse");

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    const std::string& shaderName() const { return shaderName_; }
    void setShaderName(std::string shaderName) {
        shaderName_ = std::move(shaderName);
        shaderQueue_ = shaderQueue(shaderName_);
    }

    // A colour never set reads white, a float never set reads 0.
    bool hasColor(const std::string& property) const { return colors_.count(property) != 0; }
    glm::vec4 color(const std::string& property) const;
    void setColor(const std::string& property, const glm::vec4& value) { colors_[property] = value; }
    glm::vec4 color() const { return color(MAIN_COLOR); }
    void setColor(const glm::vec4& value) { setColor(MAIN_COLOR, value); }
    const std::map<std::string, glm::vec4>& colors() const { return colors_; }

    bool hasFloat(const std::string& property) const { return floats_.count(property) != 0; }
    float getFloat(const std::string& property) const;
    void setFloat(const std::string& property, float value) { floats_[property] = value; }
    const std::map<std::string, float>& floats() const { return floats_; }

    const std::shared_ptr<Texture>& mainTexture() const { return mainTexture_; }
    void setMainTexture(std::shared_ptr<Texture> texture) { mainTexture_ = std::move(texture); }
    glm::vec2 mainTextureOffset() const { return mainTextureOffset_; }
    void setMainTextureOffset(const glm::vec2& offset) { mainTextureOffset_ = offset; }
    glm::vec2 mainTextureScale() const { return mainTextureScale_; }
    void setMainTextureScale(const glm::vec2& scale) { mainTextureScale_ = scale; }

    int renderQueue() const;
    // A negative queue returns to the shader's own.
    void setRenderQueue(int queue);
    bool isTransparent() const;

    static int shaderQueue(const std::string& shaderName);

private:
    std::string name_;
    std::string shaderName_;
    // The shader's queue, worked out once: every frame sorts by it.
    int shaderQueue_ = 0;
    std::map<std::string, glm::vec4> colors_;
    std::map<std::string, float> floats_;
    std::shared_ptr<Texture> mainTexture_;
    glm::vec2 mainTextureOffset_{0.0f};
    glm::vec2 mainTextureScale_{1.0f};
    std::optional<int> renderQueue_;
};

}  // namespace engine
