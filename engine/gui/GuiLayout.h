#pragma once

#include "engine/gui/ScreenRect.h"
#include "engine/gui/TextAnchor.h"
#include "engine/text/TextMetrics.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <vector>

namespace engine {

// Where flat GUI elements land on the screen. An element's position is its object's position:
// x and y in viewport units (0..1 from the bottom-left corner), z its depth (higher on top).
namespace GuiLayout {

// The pixel point a text's anchor sits at: position × screen + pixel offset.
glm::vec2 textAnchorPoint(const glm::vec3& position, const glm::vec2& pixelOffset, const glm::vec2& screenSize);

// The block of a measured text with its anchor at the point.
ScreenRect textRect(const glm::vec2& anchorPoint, TextAnchor anchor, const TextMetrics& metrics);

// Where each line starts (bottom-left of the line box), lined up inside the block.
std::vector<glm::vec2> lineOrigins(const ScreenRect& block, TextAlignment alignment, const TextMetrics& metrics);
// The same into origins, replacing what it held (its storage is reused).
void lineOrigins(const ScreenRect& block, TextAlignment alignment, const TextMetrics& metrics,
                 std::vector<glm::vec2>& origins);

// A texture's rectangle: the object's scale is a size in viewport units centred on the position;
// the inset (x, y, width, height in pixels) moves and grows it. With a scale of zero the inset
// alone gives the rectangle, from the position's pixel point.
ScreenRect textureRect(const glm::vec3& position, const glm::vec3& scale, const glm::vec4& pixelInset,
                       const glm::vec2& screenSize);

}  // namespace GuiLayout

}  // namespace engine
