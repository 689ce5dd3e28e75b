#pragma once

#include <vector>

namespace engine {

// The size of a block of text in pixels. Lines are split at '\n'; line i's top is
// i × lineAdvance below the block's top, and the block is (lines − 1) × lineAdvance + lineHeight
// tall. An empty text has no lines and no size.
struct TextMetrics {
    float width = 0.0f;
    float height = 0.0f;
    float lineHeight = 0.0f;   // the font's line height
    float lineAdvance = 0.0f;  // line height × line spacing
    float ascent = 0.0f;       // baseline below a line's top
    std::vector<float> lineWidths;

    int lineCount() const { return static_cast<int>(lineWidths.size()); }

    bool operator==(const TextMetrics&) const = default;
};

}  // namespace engine
