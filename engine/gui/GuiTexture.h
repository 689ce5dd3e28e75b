#pragma once

#include "engine/Asset.h"
#include "engine/Colour.h"
#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/gui/ScreenRect.h"
#include "engine/render/Texture.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <memory>

namespace engine {

// Left, right, top and bottom pixels of a texture that keep their size when it is stretched.
struct GuiBorder {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;

    bool operator==(const GuiBorder&) const = default;
};

// A flat picture on the screen. Its rectangle is the pixel inset (x, y, width, height) from the
// object's position in viewport units, grown by the object's local scale as a fraction of the
// screen, centred on the position; the object's z is its depth (higher draws on top). So an
// element sized by its inset alone sits on an object of scale (0, 0, 1), and a full-screen
// background on one of scale (1, 1, 1) at (0.5, 0.5). Colour 0.5 grey is the texture as it is,
// as the phone engines' GUI textures had it.
class GuiTexture : public Component {
public:
    static constexpr glm::vec4 NEUTRAL_COLOR{0.5f, 0.5f, 0.5f, 0.5f};

    const std::shared_ptr<Texture>& texture() const { return texture_; }
    void setTexture(std::shared_ptr<Texture> texture) { texture_ = std::move(texture); }

    glm::vec4 pixelInset() const { return pixelInset_; }
    void setPixelInset(const glm::vec4& inset) { pixelInset_ = inset; }

    glm::vec4 color() const { return color_; }
    void setColor(const glm::vec4& color) { color_ = Colour(color); }
    float alpha() const { return color_.a; }
    void setAlpha(float alpha) { color_.a = alpha; }

    GuiBorder border() const { return border_; }
    void setBorder(const GuiBorder& border) { border_ = border; }

    // On the current screen at the object's position and local scale.
    ScreenRect screenRect() const;
    bool hitTest(const glm::vec2& point) const;
    ScreenRect screenRect(const glm::vec3& position, const glm::vec3& scale, const glm::vec2& screenSize) const;
    bool hitTest(const glm::vec2& point, const glm::vec3& position, const glm::vec3& scale,
                 const glm::vec2& screenSize) const;

    static void registerFields(FieldList<GuiTexture>& fields);

private:
    std::shared_ptr<Texture> texture_;
    glm::vec4 pixelInset_{0.0f};
    Colour color_{NEUTRAL_COLOR};
    GuiBorder border_;
};

}  // namespace engine
