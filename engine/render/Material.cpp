/*
 * Looks up colours and floats by property name without adding missing entries, and settles the
 * queue a material sorts by: an explicit number if one is held, otherwise the one cached from the
 * shader name.
 */
#include "engine/render/Material.h"

#include "engine/render/RenderQueue.h"

namespace engine {

// shaderName_ is declared before shaderQueue_, so the queue is worked out from the filled member,
// not the moved-from argument.
Material::Material(std::string shaderName)
    : shaderName_(std::move(shaderName)), shaderQueue_(shaderQueue(shaderName_)) {}

glm::vec4 Material::color(const std::string& property) const {
    const auto found = colors_.find(property);
    return found == colors_.end() ? glm::vec4(1.0f) : found->second;
}

float Material::getFloat(const std::string& property) const {
    const auto found = floats_.find(property);
    return found == floats_.end() ? 0.0f : found->second;
}

int Material::renderQueue() const { return renderQueue_ ? *renderQueue_ : shaderQueue_; }

void Material::setRenderQueue(int queue) {
    if (queue < 0) {
        renderQueue_.reset();
    } else {
        renderQueue_ = queue;
    }
}

bool Material::isTransparent() const { return RenderQueue::isTransparent(renderQueue()); }

int Material::shaderQueue(const std::string& shaderName) {
    // The match is case-sensitive and may fall anywhere in the name.
    for (const char* word : {"Transparent", "Particles", "GUI", "Additive"}) {
        if (shaderName.find(word) != std::string::npos) {
            return RenderQueue::TRANSPARENT;
        }
    }
    return RenderQueue::GEOMETRY;
}

}  // namespace engine
