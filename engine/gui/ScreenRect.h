#pragma once

#include <glm/vec2.hpp>

namespace engine {

// A rectangle in screen pixels, x and y at its bottom-left corner. Contains() takes the left
// and bottom edges as inside and the right and top edges as outside, so rectangles that touch
// never both claim a point.
struct ScreenRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }

    bool contains(const glm::vec2& point) const {
        return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
    }

    // Width × sx and height × sy about the same centre.
    ScreenRect scaledAboutCenter(float sx, float sy) const {
        const glm::vec2 c = center();
        const float w = width * sx;
        const float h = height * sy;
        return {c.x - w * 0.5f, c.y - h * 0.5f, w, h};
    }

    bool operator==(const ScreenRect&) const = default;
};

}  // namespace engine
