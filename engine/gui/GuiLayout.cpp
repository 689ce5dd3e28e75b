/*
 * Turns viewport positions, pixel offsets and measured sizes into pixel rectangles, with y
 * pointing up. A text goes through textAnchorPoint and textRect, and the resulting block is what
 * lineOrigins lines up its rows in; a texture needs textureRect alone. No state is kept between
 * calls.
 */
#include "engine/gui/GuiLayout.h"

namespace engine::GuiLayout {

glm::vec2 textAnchorPoint(const glm::vec3& position, const glm::vec2& pixelOffset, const glm::vec2& screenSize) {
    return {position.x * screenSize.x + pixelOffset.x, position.y * screenSize.y + pixelOffset.y};
}

// The arithmetic relies on TextAnchor running row by row, three to a row. MiddleCenter is 4, so
// column and row are both 1, and a 100 × 40 text anchored at (200, 100) gets x 150, top 120 and y
// 80.
ScreenRect textRect(const glm::vec2& anchorPoint, TextAnchor anchor, const TextMetrics& metrics) {
    const auto a = static_cast<int>(anchor);
    const int column = a % 3;  // left, centre, right
    const int row = a / 3;     // upper, middle, lower
    const float w = metrics.width;
    const float h = metrics.height;
    const float x = anchorPoint.x - w * 0.5f * static_cast<float>(column);
    const float top = anchorPoint.y + h * 0.5f * static_cast<float>(row);
    return {x, top - h, w, h};
}

std::vector<glm::vec2> lineOrigins(const ScreenRect& block, TextAlignment alignment, const TextMetrics& metrics) {
    std::vector<glm::vec2> origins;
    lineOrigins(block, alignment, metrics, origins);
    return origins;
}

void lineOrigins(const ScreenRect& block, TextAlignment alignment, const TextMetrics& metrics,
                 std::vector<glm::vec2>& origins) {
    origins.clear();
    origins.reserve(metrics.lineWidths.size());
    const float top = block.yMax();
    for (std::size_t i = 0; i < metrics.lineWidths.size(); ++i) {
        const float free = block.width - metrics.lineWidths[i];
        float x = block.x;
        if (alignment == TextAlignment::Center) {
            x += free * 0.5f;
        } else if (alignment == TextAlignment::Right) {
            x += free;
        }
        origins.emplace_back(x, top - static_cast<float>(i) * metrics.lineAdvance - metrics.lineHeight);
    }
}

ScreenRect textureRect(const glm::vec3& position, const glm::vec3& scale, const glm::vec4& pixelInset,
                       const glm::vec2& screenSize) {
    const float w = scale.x * screenSize.x;
    const float h = scale.y * screenSize.y;
    // The inset's width and height are added after centring, so a positive one extends the
    // rectangle to the right and upwards.
    return {position.x * screenSize.x - w * 0.5f + pixelInset.x, position.y * screenSize.y - h * 0.5f + pixelInset.y,
            w + pixelInset.z, h + pixelInset.w};
}

}  // namespace engine::GuiLayout
