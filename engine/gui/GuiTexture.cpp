/*
 * Works out where a GUI picture lies on the screen and whether a point hits it. The overloads
 * without a position read the object's transform and the current Screen, then share the path of
 * the explicit ones through GuiLayout::textureRect. Nothing is cached, so a moved object or
 * resized screen shows in the next call.
 */
#include "engine/gui/GuiTexture.h"

#include "engine/Transform.h"
#include "engine/gui/GuiLayout.h"
#include "engine/render/Screen.h"

namespace engine {

ScreenRect GuiTexture::screenRect(const glm::vec3& position, const glm::vec3& scale, const glm::vec2& screenSize) const {
    return GuiLayout::textureRect(position, scale, pixelInset_, screenSize);
}

bool GuiTexture::hitTest(const glm::vec2& point, const glm::vec3& position, const glm::vec3& scale,
                         const glm::vec2& screenSize) const {
    return screenRect(position, scale, screenSize).contains(point);
}

ScreenRect GuiTexture::screenRect() const {
    return screenRect(transform().position(), transform().localScale(), Screen::size());
}

bool GuiTexture::hitTest(const glm::vec2& point) const { return screenRect().contains(point); }

void GuiTexture::registerFields(FieldList<GuiTexture>& f) {
    f.setter<TextureAsset>("texture", [](GuiTexture& g, const TextureAsset& t) { g.setTexture(t.shared()); })
        .field("pixelInset", &GuiTexture::pixelInset_)
        .field("color", &GuiTexture::color_)
        .setter<glm::vec4>("border", [](GuiTexture& g, const glm::vec4& b) {
            // The vector's order is left, right, top, bottom, and fractions are cut off towards
            // zero: 2.9 becomes 2.
            g.setBorder({static_cast<int>(b.x), static_cast<int>(b.y), static_cast<int>(b.z), static_cast<int>(b.w)});
        });
}

}  // namespace engine
