#pragma once

#include "engine/Asset.h"
#include "engine/Colour.h"
#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/gui/ScreenRect.h"
#include "engine/gui/TextAnchor.h"
#include "engine/render/Material.h"
#include "engine/text/Font.h"
#include "engine/text/FontStyle.h"
#include "engine/text/TextMetrics.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <memory>
#include <optional>
#include <string>

namespace engine {

class TextMeasurer;

// A flat text on the screen. Its anchor sits at the object's position in viewport units plus
// the pixel offset; the object's z is its depth (higher draws on top). The size comes from the
// shared TextMeasurer, so it is the same with or without a window.
class GuiText : public Component {
public:
    const std::string& text() const { return text_; }
    void setText(std::string text);

    const Font& font() const { return font_; }
    void setFont(Font font);
    int fontSize() const { return fontSize_; }  // 0: the font's own size
    void setFontSize(int size);
    FontStyle fontStyle() const { return fontStyle_; }
    void setFontStyle(FontStyle style);
    float lineSpacing() const { return lineSpacing_; }
    void setLineSpacing(float spacing);

    glm::vec2 pixelOffset() const { return pixelOffset_; }
    void setPixelOffset(const glm::vec2& offset) { pixelOffset_ = offset; }
    TextAnchor anchor() const { return anchor_; }
    void setAnchor(TextAnchor anchor) { anchor_ = anchor; }
    TextAlignment alignment() const { return alignment_; }
    void setAlignment(TextAlignment alignment) { alignment_ = alignment; }

    glm::vec4 color() const { return color_; }
    void setColor(const glm::vec4& color) { color_ = Colour(color); }
    float alpha() const { return color_.a; }
    void setAlpha(float alpha) { color_.a = alpha; }

    // The font material, when the text has one of its own.
    const std::shared_ptr<Material>& material() const { return material_; }
    void setMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }

    // The text's size, measured once per change of text or font.
    const TextMetrics& metrics() const;
    // On the current screen at the object's position.
    ScreenRect screenRect() const;
    bool hitTest(const glm::vec2& point) const;
    // At a given position (viewport units, z the depth) on a screen of the given size.
    ScreenRect screenRect(const glm::vec3& position, const glm::vec2& screenSize) const;
    bool hitTest(const glm::vec2& point, const glm::vec3& position, const glm::vec2& screenSize) const;

    // Measuring goes through the shared measurer unless a test gives its own.
    void setMeasurer(TextMeasurer* measurer);

    static void registerFields(FieldList<GuiText>& fields);

private:
    void invalidate() { metrics_.reset(); }

    std::string text_;
    Font font_;
    int fontSize_ = 0;
    FontStyle fontStyle_ = FontStyle::Normal;
    float lineSpacing_ = 1.0f;
    glm::vec2 pixelOffset_{0.0f};
    TextAnchor anchor_ = TextAnchor::UpperLeft;
    TextAlignment alignment_ = TextAlignment::Left;
    Colour color_;
    std::shared_ptr<Material> material_;
    TextMeasurer* measurer_ = nullptr;
    mutable std::optional<TextMetrics> metrics_;
};

}  // namespace engine
