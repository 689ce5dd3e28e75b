/*
 * Measures a text in pixels and scales the result to local units for its bounds in the scene. The
 * size path runs from metrics(), cached until a measured property changes, through localRect() and
 * localBounds() to worldBounds(). The steps after metrics() are recomputed on each call, so they
 * follow changes of anchor, character size and transform without any invalidation.
 */
#include "engine/gui/Text3D.h"

#include "engine/Transform.h"
#include "engine/gui/GuiLayout.h"
#include "engine/render/MeshRenderer.h"
#include "engine/text/TextMeasurer.h"

namespace engine {

void Text3D::setText(std::string text) {
    if (text != text_) {
        text_ = std::move(text);
        invalidate();
    }
}

void Text3D::setFont(Font font) {
    font_ = std::move(font);
    invalidate();
}

// The clamp comes after the comparison, so a negative size is stored as 0 and drops the cache even
// if the size was already 0.
void Text3D::setFontSize(int size) {
    if (size != fontSize_) {
        fontSize_ = size < 0 ? 0 : size;
        invalidate();
    }
}

void Text3D::setFontStyle(FontStyle style) {
    if (style != fontStyle_) {
        fontStyle_ = style;
        invalidate();
    }
}

void Text3D::setLineSpacing(float spacing) {
    if (spacing != lineSpacing_) {
        lineSpacing_ = spacing;
        invalidate();
    }
}

// Not owned: the measurer must stay valid as long as metrics() may use it. Null selects the shared
// one.
void Text3D::setMeasurer(TextMeasurer* measurer) {
    measurer_ = measurer;
    invalidate();
}

// Measures on first use after a change. The reference is good until the next invalidate(), which
// destroys the cached value.
const TextMetrics& Text3D::metrics() const {
    if (!metrics_) {
        TextMeasurer& measurer = measurer_ != nullptr ? *measurer_ : TextMeasurer::shared();
        metrics_ = measurer.measure(text_, font_, fontSize_, fontStyle_, lineSpacing_);
    }
    return *metrics_;
}

// Laying out at (0, 0) puts the anchor on the object's origin. With UpperLeft, a 100 × 40 pixel
// text and character size 1, k is 0.1 and (0, -40, 100, 40) becomes (0, -4, 10, 4).
ScreenRect Text3D::localRect() const {
    const ScreenRect pixels = GuiLayout::textRect({0.0f, 0.0f}, anchor_, metrics());
    const float k = unitsPerPixel();
    return {pixels.x * k, pixels.y * k, pixels.width * k, pixels.height * k};
}

// Passes the centre and half sizes; the text is flat, so its depth is zero. The rectangle (0, -4,
// 10, 4) gives centre (5, -2, 0) and half sizes (5, 2, 0).
Bounds Text3D::localBounds() const {
    const ScreenRect r = localRect();
    return Bounds{{r.x + r.width * 0.5f, r.y + r.height * 0.5f, 0.0f}, {r.width * 0.5f, r.height * 0.5f, 0.0f}};
}

Bounds Text3D::worldBounds() const { return transformBounds(localBounds(), transform().localToWorldMatrix()); }

// characterSize can be a plain field because it scales the metrics afterwards and is no input to
// measuring.
void Text3D::registerFields(FieldList<Text3D>& f) {
    f.setter<std::string>("text", [](Text3D& t, const std::string& text) { t.setText(text); })
        .setter<FontAsset>("font",
                           [](Text3D& t, const FontAsset& font) { t.setFont(font ? *font.get() : Font(font.path())); })
        .setter<int>("fontSize", [](Text3D& t, const int& size) { t.setFontSize(size); })
        .setter<FontStyle>("fontStyle", [](Text3D& t, const FontStyle& style) { t.setFontStyle(style); })
        .setter<float>("lineSpacing", [](Text3D& t, const float& spacing) { t.setLineSpacing(spacing); })
        .field("characterSize", &Text3D::characterSize_)
        .field("anchor", &Text3D::anchor_)
        .field("alignment", &Text3D::alignment_)
        .field("color", &Text3D::color_)
        .setter<MaterialAsset>("material", [](Text3D& t, const MaterialAsset& m) { t.setMaterial(m.shared()); });
}

}  // namespace engine
