#include "engine/gui/GuiText.h"

#include "engine/gui/GuiLayout.h"
#include "engine/text/TextMeasurer.h"

namespace engine {

void GuiText::setText(std::string text) {
    if (text != text_) {
        text_ = std::move(text);
        invalidate();
    }
}

void GuiText::setFont(Font font) {
    font_ = std::move(font);
    invalidate();
}

void GuiText::setFontSize(int size) {
    if (size != fontSize_) {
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

void GuiText::setMeasurer(TextMeasurer* measurer) {
    measurer_ = measurer;
    invalidate();
}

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

bool GuiText::hitTest(const glm::vec2& point, const glm::vec3& position, const glm::vec2& screenSize) const {
    return screenRect(position, screenSize).contains(point);
}

}  // namespace engine
