/*
 * Turns GUI draws and blocks of text into plain rectangles with texture coordinates, a colour and,
 * for text, the line to draw. layoutGuiQuads walks the draws in the order given and hands each to
 * the texture or the text branch; both append to one output, so that order is kept. Text is split
 * by splitTextLines and line i is placed at origin i, with picture sizes coming from the caller's
 * callback. The quads point back at their draws, so the vector passed in must outlive them
 * unchanged.
 */
#include "engine/gl/GuiQuads.h"

#include "engine/gui/GuiLayout.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Empty text gives no lines, while a final newline gives a last empty one: "a\r\nb\n" becomes "a",
// "b" and "". Empty lines are kept so that an index here still matches the index of its line
// origin.
std::vector<std::string> splitTextLines(std::string_view text) {
    std::vector<std::string> lines;
    if (text.empty()) return lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.emplace_back(line);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return lines;
}

namespace {

void textureQuads(const GuiDraw& d, std::vector<GuiQuad>& out) {
    if (!d.texture || d.rect.width <= 0.0f || d.rect.height <= 0.0f) return;
    // Alpha is doubled along with the colour, so 0.5 alpha becomes 1.0. Nothing is clamped here.
    const glm::vec4 color = d.color * 2.0f;
    // A texture that reports no size counts as one pixel, which keeps the border divisions below
    // finite.
    const float tw = static_cast<float>(d.texture->width() > 0 ? d.texture->width() : 1);
    const float th = static_cast<float>(d.texture->height() > 0 ? d.texture->height() : 1);
    const ScreenRect& r = d.rect;
    if (d.borderLeft <= 0 && d.borderRight <= 0 && d.borderTop <= 0 && d.borderBottom <= 0) {
        out.push_back({&d, r, {0.0f, 0.0f, 1.0f, 1.0f}, color, {}});
        return;
    }
    // Borders larger than the rectangle share it in proportion.
    float left = static_cast<float>(std::max(d.borderLeft, 0));
    float right = static_cast<float>(std::max(d.borderRight, 0));
    float bottom = static_cast<float>(std::max(d.borderBottom, 0));
    float top = static_cast<float>(std::max(d.borderTop, 0));
    // With borders of 30 and 10 in a width of 20, k is 0.5 and they become 15 and 5, leaving a
    // middle column of no width.
    if (left + right > r.width) {
        const float k = r.width / (left + right);
        left *= k;
        right *= k;
    }
    if (bottom + top > r.height) {
        const float k = r.height / (bottom + top);
        bottom *= k;
        top *= k;
    }
    const float xs[4] = {r.x, r.x + left, r.xMax() - right, r.xMax()};
    const float ys[4] = {r.y, r.y + bottom, r.yMax() - top, r.yMax()};
    // Uses the borders after shrinking, so one texture pixel still covers one screen pixel: a 30
    // pixel border cut to 15 shows its outer half instead of being squeezed.
    const float us[4] = {0.0f, left / tw, 1.0f - right / tw, 1.0f};
    const float vs[4] = {0.0f, bottom / th, 1.0f - top / th, 1.0f};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const float w = xs[column + 1] - xs[column];
            const float h = ys[row + 1] - ys[row];
            // Drops the cells of a missing border and a middle that the borders have used up.
            if (w <= 0.0f || h <= 0.0f) continue;
            out.push_back({&d, {xs[column], ys[row], w, h}, {us[column], vs[row], us[column + 1], vs[row + 1]}, color, {}});
        }
    }
}

void textQuads(const GuiDraw& d, const LineSize& lineSize, std::vector<GuiQuad>& out) {
    if (d.text.empty()) return;
    glm::vec4 color = d.color;
    // Text colour is not doubled as a texture's is; the material's main colour tints it only when
    // that colour is set.
    if (d.material && d.material->hasColor(Material::MAIN_COLOR)) color *= d.material->color();
    const std::vector<std::string> lines = splitTextLines(d.text);
    // Stops at the shorter list, so a line without an origin is not drawn.
    for (std::size_t i = 0; i < lines.size() && i < d.lineOrigins.size(); ++i) {
        if (lines[i].empty()) continue;
        const glm::vec2 size = lineSize(d, lines[i]);
        if (size.x <= 0.0f || size.y <= 0.0f) continue;
        const glm::vec2 origin = d.lineOrigins[i];
        // The top edge is rounded and the height taken off it. With origin 10.4, line height 20
        // and a picture 18 high, the top is 30 and the bottom 12.
        const float top = std::round(origin.y + d.metrics.lineHeight);
        out.push_back({&d, {std::round(origin.x), top - size.y, size.x, size.y}, {0.0f, 0.0f, 1.0f, 1.0f}, color, lines[i]});
    }
}

}  // namespace

std::vector<GuiQuad> layoutGuiQuads(const std::vector<GuiDraw>& gui, const LineSize& lineSize) {
    std::vector<GuiQuad> out;
    for (const GuiDraw& d : gui) {
        if (d.kind == GuiDraw::Kind::Texture) {
            textureQuads(d, out);
        } else {
            textQuads(d, lineSize, out);
        }
    }
    return out;
}

// Lays the block out in pixels, where the metrics and picture sizes apply, then scales back to the
// block's units. At 0.01 units per pixel a block 2 wide is laid out as 200 pixels. Positions are
// not rounded, unlike those of GUI text.
std::vector<TextLineQuad> layoutTextLines(std::string_view text, const TextMetrics& metrics, const ScreenRect& block,
                                          TextAlignment alignment, float unitsPerPixel,
                                          const std::function<glm::vec2(const std::string& line)>& lineSize) {
    std::vector<TextLineQuad> out;
    // Written as a negation so that NaN is turned away along with zero and negative scales.
    if (!(unitsPerPixel > 0.0f)) return out;
    const ScreenRect pixels{block.x / unitsPerPixel, block.y / unitsPerPixel, block.width / unitsPerPixel,
                            block.height / unitsPerPixel};
    const std::vector<glm::vec2> origins = GuiLayout::lineOrigins(pixels, alignment, metrics);
    const std::vector<std::string> lines = splitTextLines(text);
    for (std::size_t i = 0; i < lines.size() && i < origins.size(); ++i) {
        if (lines[i].empty()) continue;
        const glm::vec2 size = lineSize(lines[i]);
        if (size.x <= 0.0f || size.y <= 0.0f) continue;
        const float top = origins[i].y + metrics.lineHeight;
        out.push_back({lines[i],
                       {origins[i].x * unitsPerPixel, (top - size.y) * unitsPerPixel, size.x * unitsPerPixel,
                        size.y * unitsPerPixel}});
    }
    return out;
}

}  // namespace engine
