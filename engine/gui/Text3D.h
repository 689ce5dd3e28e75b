#pragma once

#include "engine/Asset.h"
#include "engine/Colour.h"
#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/gui/ScreenRect.h"
#include "engine/render/Material.h"
#include "engine/gui/TextAnchor.h"
#include "engine/render/Bounds.h"
#include "engine/text/Font.h"
#include "engine/text/FontStyle.h"
#include "engine/text/TextMetrics.h"

#include <glm/vec4.hpp>

#include <memory>
#include <optional>
#include <string>

namespace engine {

class TextMeasurer;

// Text placed in the 3D scene, facing along the object's forward axis. It is laid out like a
// GUI text in pixels of its font size, then scaled to local units: one pixel is
// characterSize × UNITS_PER_PIXEL. The anchor sits at the object's origin.
class Text3D : public Component {
public:
    static constexpr float UNITS_PER_PIXEL = 0.1f;

    const std::string& text() const { return text_; }
    void setText(std::string text);
    const Font& font() const { return font_; }
    void setFont(Font font);
    int fontSize() const { return fontSize_; }
    void setFontSize(int size);
    FontStyle fontStyle() const { return fontStyle_; }
    void setFontStyle(FontStyle style);
    float characterSize() const { return characterSize_; }
    void setCharacterSize(float size) { characterSize_ = size; }
    float lineSpacing() const { return lineSpacing_; }
    void setLineSpacing(float spacing);
    TextAnchor anchor() const { return anchor_; }
    void setAnchor(TextAnchor anchor) { anchor_ = anchor; }
    TextAlignment alignment() const { return alignment_; }
    void setAlignment(TextAlignment alignment) { alignment_ = alignment; }
    glm::vec4 color() const { return color_; }
    void setColor(const glm::vec4& color) { color_ = Colour(color); }

    // The font material; without one the text draws in the transparent queue.
    const std::shared_ptr<Material>& material() const { return material_; }
    void setMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }

    const TextMetrics& metrics() const;
    float unitsPerPixel() const { return characterSize_ * UNITS_PER_PIXEL; }
    // The text's block in local units (x right, y up) with the anchor at the origin.
    ScreenRect localRect() const;
    Bounds localBounds() const;

    // In world space, for sorting and culling.
    Bounds worldBounds() const;

    void setMeasurer(TextMeasurer* measurer);

    static void registerFields(FieldList<Text3D>& fields);

private:
    void invalidate() { metrics_.reset(); }

    std::string text_;
    Font font_;
    int fontSize_ = 0;
    FontStyle fontStyle_ = FontStyle::Normal;
    float characterSize_ = 1.0f;
    float lineSpacing_ = 1.0f;
    TextAnchor anchor_ = TextAnchor::UpperLeft;
    TextAlignment alignment_ = TextAlignment::Left;
    Colour color_;
    std::shared_ptr<Material> material_;
    TextMeasurer* measurer_ = nullptr;
    mutable std::optional<TextMetrics> metrics_;
};

}  // namespace engine
