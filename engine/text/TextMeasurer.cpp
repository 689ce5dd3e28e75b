/*
 * Measures text through SDL_ttf and caches what is costly: opened faces by file, size and
 * synthetic style, and line widths within each face. The public calls first settle the pixel size
 * with effectiveSize, then get a face from open and pass both to width and metrics. A null face is
 * a normal result that makes those two estimate from the pixel size, so callers need no error
 * path.
 */
#include "engine/text/TextMeasurer.h"

#include "engine/Log.h"
#include "engine/text/TtfStyle.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

namespace {

// The transparent hash, paired with std::equal_to<>, lets widths be searched with a string_view,
// so a hit allocates no string.
struct LineHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view line) const { return std::hash<std::string_view>{}(line); }
};

}  // namespace

struct TextMeasurer::OpenFont {
    // Lines measured lately: a readout set every frame mostly shows values it has shown before,
    // and shaping a line costs far more than looking it up. Forgotten all at once when full.
    static constexpr std::size_t REMEMBERED_LINES = 1024;

    TTF_Font* font = nullptr;
    std::unordered_map<std::string, float, LineHash, std::equal_to<>> widths;
    ~OpenFont() {
        if (font != nullptr) {
            TTF_CloseFont(font);
        }
    }
};

namespace {

// Counts UTF-8 characters by skipping continuation bytes (binary 10xxxxxx): a two-byte "é" counts
// as one.
std::size_t codePoints(std::string_view line) {
    return static_cast<std::size_t>(
        std::count_if(line.begin(), line.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// DejaVu Sans's proportions, for when no font can be opened at all.
constexpr float APPROX_ADVANCE = 0.6f;
constexpr float APPROX_LINE = 1.17f;
constexpr float APPROX_ASCENT = 0.93f;

}  // namespace

TextMeasurer::TextMeasurer() {
    // TTF_Init is reference counted and needs no SDL subsystem, in particular no video.
    ttfReady_ = TTF_Init() == 0;
    if (!ttfReady_) {
        Log::error(std::string("Text measuring falls back to approximate sizes: ") + TTF_GetError());
    }
}

TextMeasurer::~TextMeasurer() {
    // The faces must be closed before TTF_Quit; left to the member's own destruction, they would
    // be closed after the library has shut down.
    fonts_.clear();
    if (ttfReady_) {
        TTF_Quit();
    }
}

TextMeasurer& TextMeasurer::shared() {
    static TextMeasurer measurer;
    return measurer;
}

// A size of 0 with a font of size 24 gives 24; a size of 900 is cut to 512.
int TextMeasurer::effectiveSize(const Font& font, int size) {
    return std::clamp(size > 0 ? size : font.size(), MIN_SIZE, MAX_SIZE);
}

TextMeasurer::OpenFont* TextMeasurer::open(const Font& font, int size, FontStyle style) {
    if (!ttfReady_) {
        return nullptr;
    }
    const Font::Face face = font.faceFor(style);
    // The synthetic style is part of the key because TTF_SetFontStyle changes the opened font
    // itself: one file drawn plain and with imitated bold needs two entries.
    const auto key = std::make_tuple(face.file, size, face.synthetic);
    if (auto found = fonts_.find(key); found != fonts_.end()) {
        return found->second.get();
    }
    // Failure is remembered by file alone, so a file that failed once is not tried again at
    // another size, and its error is logged once.
    if (failed_.count(face.file) != 0) {
        return nullptr;
    }
    TTF_Font* opened = TTF_OpenFont(face.file.c_str(), size);
    if (opened == nullptr) {
        failed_.insert(face.file);
        Log::error("Cannot open font " + face.file + " (" + TTF_GetError() + "); text sizes are approximated");
        return nullptr;
    }
    TTF_SetFontStyle(opened, ttfStyle(face.synthetic));
    auto entry = std::make_unique<OpenFont>();
    entry->font = opened;
    // The map holds pointers, so the returned face stays valid while further fonts are added.
    return fonts_.emplace(key, std::move(entry)).first->second.get();
}

float TextMeasurer::width(OpenFont* face, std::string_view line, int size) {
    if (line.empty()) {
        return 0.0f;
    }
    if (face != nullptr) {
        if (const auto known = face->widths.find(line); known != face->widths.end()) return known->second;
        const std::string text(line);
        int w = 0;
        int h = 0;
        // A line the library cannot measure falls through to the estimate and is not remembered.
        if (TTF_SizeUTF8(face->font, text.c_str(), &w, &h) == 0) {
            if (face->widths.size() >= OpenFont::REMEMBERED_LINES) face->widths.clear();
            face->widths.emplace(text, static_cast<float>(w));
            return static_cast<float>(w);
        }
    }
    // "Hello" at size 16 is estimated as 5 × 0.6 × 16 = 48 pixels.
    return std::round(static_cast<float>(codePoints(line)) * APPROX_ADVANCE * static_cast<float>(size));
}

TextMeasurer::Metrics TextMeasurer::metrics(OpenFont* face, int size) {
    if (face != nullptr) {
        return {static_cast<float>(TTF_FontLineSkip(face->font)), static_cast<float>(TTF_FontAscent(face->font))};
    }
    // Size 16 gives a line height of 18.72 and an ascent of 14.88, rounded up to 19 and 15.
    return {std::ceil(APPROX_LINE * static_cast<float>(size)), std::ceil(APPROX_ASCENT * static_cast<float>(size))};
}

float TextMeasurer::lineWidth(std::string_view line, const Font& font, int size, FontStyle style) {
    const int px = effectiveSize(font, size);
    return width(open(font, px, style), line, px);
}

float TextMeasurer::lineHeight(const Font& font, int size, FontStyle style) {
    const int px = effectiveSize(font, size);
    return metrics(open(font, px, style), px).lineHeight;
}

TextMetrics TextMeasurer::measure(std::string_view text, const Font& font, int size, FontStyle style,
                                  float lineSpacing) {
    const int px = effectiveSize(font, size);
    OpenFont* face = open(font, px, style);
    const Metrics m = metrics(face, px);
    TextMetrics result;
    result.lineHeight = m.lineHeight;
    result.ascent = m.ascent;
    result.lineAdvance = m.lineHeight * lineSpacing;
    if (text.empty()) {
        return result;
    }
    std::size_t start = 0;
    // A '\n' at the end opens one more, empty line: "a\n" yields two widths, the second 0. A '\r'
    // before the break is dropped so that Windows line ends add no width.
    while (true) {
        const std::size_t end = text.find('\n', start);
        std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        const float w = width(face, line, px);
        result.lineWidths.push_back(w);
        result.width = std::max(result.width, w);
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    // Spacing applies between lines, not after the last: three lines of height 20 at spacing 1.5
    // are 2 × 30 + 20 = 80 tall.
    result.height = static_cast<float>(result.lineCount() - 1) * result.lineAdvance + result.lineHeight;
    return result;
}

}  // namespace engine
