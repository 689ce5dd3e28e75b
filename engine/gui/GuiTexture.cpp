#include "engine/gui/GuiTexture.h"

#include "engine/gui/GuiLayout.h"

namespace engine {

ScreenRect GuiTexture::screenRect(const glm::vec3& position, const glm::vec3& scale, const glm::vec2& screenSize) const {
    return GuiLayout::textureRect(position, scale, pixelInset_, screenSize);
}

bool GuiTexture::hitTest(const glm::vec2& point, const glm::vec3& position, const glm::vec3& scale,
                         const glm::vec2& screenSize) const {
    return screenRect(position, scale, screenSize).contains(point);
}

}  // namespace engine
