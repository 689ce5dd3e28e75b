/*
 * Works out how to draw a material from its queue, parts of its shader name and its named
 * properties. It starts from the defaults and overrides them step by step, so later checks win
 * over earlier ones. Name parts match anywhere in the name and are case-sensitive.
 */
#include "engine/gl/MaterialLook.h"

#include "engine/render/Material.h"
#include "engine/render/RenderQueue.h"

namespace engine {

namespace {

bool has(const std::string& name, const char* part) { return name.find(part) != std::string::npos; }

}  // namespace

MaterialLook materialLook(const Material* material, int queue) {
    MaterialLook look;
    const bool transparent = RenderQueue::isTransparent(queue);
    // Set before the null check, so a missing material still blends in a transparent queue.
    look.blend = transparent ? MaterialLook::Blend::Alpha : MaterialLook::Blend::Opaque;
    if (material == nullptr) return look;
    const std::string& shader = material->shaderName();
    const bool particles = has(shader, "Particles");
    look.lit = !(has(shader, "Unlit") || particles || has(shader, "GUI") || has(shader, "Text") ||
                 has(shader, "Sky") || has(shader, "Additive"));
    // An additive name has no effect on blending in an opaque queue, though it still turns
    // lighting off.
    if (transparent && (has(shader, "Additive") || (particles && has(shader, "Add")))) {
        look.blend = MaterialLook::Blend::Additive;
    }
    if (has(shader, "Cutout") || (queue >= RenderQueue::ALPHA_TEST && queue <= RenderQueue::GEOMETRY_LAST)) {
        look.alphaCutoff = material->hasFloat("_Cutoff") ? material->getFloat("_Cutoff") : 0.5f;
    }
    // The tint counts only when no main colour is set; its alpha is doubled too.
    if (material->hasColor("_TintColor") && !material->hasColor(Material::MAIN_COLOR)) {
        look.color = material->color("_TintColor") * 2.0f;
    } else {
        look.color = material->color();
    }
    if (material->hasColor("_EmissionColor")) {
        look.emission = glm::vec3(material->color("_EmissionColor"));
    } else if (material->hasColor("_Emission")) {
        look.emission = glm::vec3(material->color("_Emission"));
    }
    if (has(shader, "TwoSided")) look.cull = MaterialLook::Cull::Off;
    if (material->hasFloat("_Cull")) {
        const float cull = material->getFloat("_Cull");
        // The float is matched by range, so 0.9 still means 1. This runs after the name check, so
        // "_Cull" overrides "TwoSided".
        look.cull = cull < 0.5f ? MaterialLook::Cull::Off : cull < 1.5f ? MaterialLook::Cull::Front : MaterialLook::Cull::Back;
    }
    look.uvScale = material->mainTextureScale();
    look.uvOffset = material->mainTextureOffset();
    return look;
}

}  // namespace engine
