#pragma once

#include "engine/gui/ScreenRect.h"
#include "engine/gui/TextAnchor.h"
#include "engine/render/RenderFrame.h"
#include "engine/text/TextMetrics.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One textured rectangle of the GUI layer, in screen pixels from the bottom-left corner.
struct GuiQuad {
    const GuiDraw* draw = nullptr;
    ScreenRect rect;
    glm::vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};  // u0, v0 (bottom-left), u1, v1 (top-right)
    glm::vec4 color{1.0f};
    // Empty: the element's texture; else the text line whose rasterised picture is drawn.
    std::string line;
};

// The pixel size of a text line as the rasteriser draws it.
using LineSize = std::function<glm::vec2(const GuiDraw& draw, const std::string& line)>;

// The quads of the GUI in drawing order (the elements' depth order, lowest first). A texture's
// colour 0.5 grey shows it as it is; its borders keep their pixel size when it is stretched
// (nine quads). A text line's picture hangs from the top of its line box, on whole pixels so
// glyphs stay sharp. Elements without a texture or text give no quads.
std::vector<GuiQuad> layoutGuiQuads(const std::vector<GuiDraw>& gui, const LineSize& lineSize);

// The lines of a block of text: each line's picture rectangle inside the block, in the
// block's units (pixels × unitsPerPixel).
struct TextLineQuad {
    std::string line;
    ScreenRect rect;
};
std::vector<TextLineQuad> layoutTextLines(std::string_view text, const TextMetrics& metrics, const ScreenRect& block,
                                          TextAlignment alignment, float unitsPerPixel,
                                          const std::function<glm::vec2(const std::string& line)>& lineSize);

// The lines of a text, split at '\n' with a trailing '\r' dropped, as the measurer splits them.
std::vector<std::string> splitTextLines(std::string_view text);

}  // namespace engine
