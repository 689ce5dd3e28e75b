#pragma once

#include "engine/Ref.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <string>

namespace engine {
class Material;
class MeshRenderer;
class SceneObject;
}  // namespace engine

namespace level {

// The texture of one material of an object's renderer that a scenery animator moves. The
// renderer's own copy of the material is changed, so water sharing a material with other
// objects does not move them too. Our renderers carry one material: an index past it, or a
// texture other than the main one, is reported once and then left alone.
class MaterialTexture {
public:
    static constexpr const char* MAIN_TEXTURE = "_MainTex";

    // Looks the renderer up on object; owner names the animator in messages.
    void bind(engine::SceneObject& object, int materialIndex, const std::string& textureName, const char* owner);

    // Null while the renderer is missing, switched off or its object inactive.
    engine::Material* material() const;
    bool setOffset(const glm::vec2& offset) const;
    bool setColor(const std::string& property, const glm::vec4& color) const;

private:
    engine::Ref<engine::MeshRenderer> renderer;
    bool usable = false;
};

}  // namespace level
