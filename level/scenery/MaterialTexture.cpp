/*
 * Checks once, in bind, that the requested material and texture can be animated, then hands out
 * the renderer's material on demand. The setters go through material(), so they share its checks,
 * and return false when nothing was written.
 */
#include "level/scenery/MaterialTexture.h"

#include "engine/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace level {

void MaterialTexture::bind(engine::SceneObject& object, int materialIndex, const std::string& textureName,
                           const char* owner) {
    renderer = object.getComponent<engine::MeshRenderer>();
    // Cleared first, so a bind that fails after an earlier success leaves the texture unusable.
    usable = false;
    if (!renderer) {
        engine::Log::error(std::string(owner) + " on '" + object.name() + "' needs a MeshRenderer on its object");
        return;
    }
    if (materialIndex != 0) {
        engine::Log::error(std::string(owner) + " on '" + object.name() + "': no material " +
                           std::to_string(materialIndex) + " (the renderer has one material)");
        return;
    }
    if (textureName != MAIN_TEXTURE) {
        engine::Log::error(std::string(owner) + " on '" + object.name() + "': texture '" + textureName +
                           "' is not animated, only " + MAIN_TEXTURE);
        return;
    }
    usable = true;
}

engine::Material* MaterialTexture::material() const {
    engine::MeshRenderer* r = renderer.get();
    // Tested on every call, since the renderer can be switched off and on after bind; animation
    // resumes without binding again.
    if (!usable || !r || !r->isActiveAndEnabled()) return nullptr;
    return r->material();
}

bool MaterialTexture::setOffset(const glm::vec2& offset) const {
    engine::Material* m = material();
    if (!m) return false;
    m->setMainTextureOffset(offset);
    return true;
}

bool MaterialTexture::setColor(const std::string& property, const glm::vec4& color) const {
    engine::Material* m = material();
    if (!m) return false;
    m->setColor(property, color);
    return true;
}

}  // namespace level
