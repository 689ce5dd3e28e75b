/*
 * Keeps a screen text's properties and works out its pixel rectangle and hit tests from them.
 * Setters for whatever affects the size drop the cached metrics, and the next metrics() call
 * measures again. screenRect() combines those metrics with the anchor and offset through
 * GuiLayout, and hitTest() asks the resulting rectangle.
 */
#include "engine/gui/GuiText.h"

#include "engine/Transform.h"
#include "engine/gui/GuiLayout.h"
#include "engine/render/Screen.h"
#include "engine/text/TextMeasurer.h"

namespace engine {

void GuiText::setText(std::string text) {
    if (text != text_) {
        text_ = std::move(text);
        invalidate();
    }
}

// Unlike the other setters this one does not compare first, so setting the same font again also
// costs a new measurement.
void GuiText::setFont(Font font) {
    font_ = std::move(font);
    invalidate();
}

void GuiText::setFontSize(int size) {
    if (size != fontSize_) {
        // Negative sizes become 0, which stands for the font's own size.
        fontSize_ = size < 0 ? 0 : size;
        invalidate();
    }
}

void GuiText::setFontStyle(FontStyle style) {
    if (style != fontStyle_) {
        fontStyle_ = style;
        invalidate();
    }
}

void GuiText::setLineSpacing(float spacing) {
    if (spacing != lineSpacing_) {
        lineSpacing_ = spacing;
        invalidate();
    }
}

// The pointer is not owned and must stay valid while the text may measure; null goes back to the
// shared measurer. The cached size came from the previous measurer, so it is dropped.
void GuiText::setMeasurer(TextMeasurer* measurer) {
    measurer_ = measurer;
    invalidate();
}

// The returned reference lasts until a setter calls invalidate(), so copy the metrics if they must
// outlive a change. Any new property passed to measure() needs a setter that invalidates.
const TextMetrics& GuiText::metrics() const {
    if (!metrics_) {
        TextMeasurer& measurer = measurer_ != nullptr ? *measurer_ : TextMeasurer::shared();
        metrics_ = measurer.measure(text_, font_, fontSize_, fontStyle_, lineSpacing_);
    }
    return *metrics_;
}

ScreenRect GuiText::screenRect(const glm::vec3& position, const glm::vec2& screenSize) const {
    return GuiLayout::textRect(GuiLayout::textAnchorPoint(position, pixelOffset_, screenSize), anchor_, metrics());
}

ScreenRect GuiText::screenRect() const { return screenRect(transform().position(), Screen::size()); }

bool GuiText::hitTest(const glm::vec2& point) const { return screenRect().contains(point); }

bool GuiText::hitTest(const glm::vec2& point, const glm::vec3& position, const glm::vec2& screenSize) const {
    return screenRect(position, screenSize).contains(point);
}

// Properties that feed the measurement are registered through their setters, since writing the
// member directly would leave stale metrics. Offset, anchor, alignment and colour don't affect it
// and are plain fields.
void GuiText::registerFields(FieldList<GuiText>& f) {
    f.setter<std::string>("text", [](GuiText& t, const std::string& text) { t.setText(text); })
        .setter<FontAsset>("font",
                           [](GuiText& t, const FontAsset& font) { t.setFont(font ? *font.get() : Font(font.path())); })
        .setter<int>("fontSize", [](GuiText& t, const int& size) { t.setFontSize(size); })
        .setter<FontStyle>("fontStyle", [](GuiText& t, const FontStyle& style) { t.setFontStyle(style); })
        .setter<float>("lineSpacing", [](GuiText& t, const float& spacing) { t.setLineSpacing(spacing); })
        .field("pixelOffset", &GuiText::pixelOffset_)
        .field("anchor", &GuiText::anchor_)
        .field("alignment", &GuiText::alignment_)
        .field("color", &GuiText::color_)
        .setter<MaterialAsset>("material", [](GuiText& t, const MaterialAsset& m) { t.setMaterial(m.shared()); });
}

}  // namespace engine
