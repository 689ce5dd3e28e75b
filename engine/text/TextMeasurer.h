#pragma once

#include "engine/text/Font.h"
#include "engine/text/FontStyle.h"
#include "engine/text/TextMetrics.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <tuple>

namespace engine {

// Measures text with a font's metrics (advances, kerning, line skip) only, never by drawing
// it, so a layout comes out the same with a window, without one, and on any backend. Fonts are
// opened once per face, size and style and kept. When no font can be opened, a fixed
// approximation stands in (logged once) so layout still works.
class TextMeasurer {
public:
    static constexpr int MIN_SIZE = 1;
    static constexpr int MAX_SIZE = 512;

    TextMeasurer();
    ~TextMeasurer();
    TextMeasurer(const TextMeasurer&) = delete;
    TextMeasurer& operator=(const TextMeasurer&) = delete;

    // The measurer the GUI elements use.
    static TextMeasurer& shared();

    // size 0 takes the font's own size; sizes are clamped to MIN_SIZE..MAX_SIZE.
    TextMetrics measure(std::string_view text, const Font& font, int size, FontStyle style,
                        float lineSpacing = 1.0f);
    float lineWidth(std::string_view line, const Font& font, int size, FontStyle style);
    float lineHeight(const Font& font, int size, FontStyle style);

    // The pixel size a text of this font asks for.
    static int effectiveSize(const Font& font, int size);

    // False when the font library could not start (measuring then approximates).
    bool available() const { return ttfReady_; }
    std::size_t openFontCount() const { return fonts_.size(); }

private:
    struct OpenFont;
    struct Metrics {
        float lineHeight;
        float ascent;
    };

    OpenFont* open(const Font& font, int size, FontStyle style);
    float width(OpenFont* face, std::string_view line, int size);
    Metrics metrics(OpenFont* face, int size);

    bool ttfReady_ = false;
    std::map<std::tuple<std::string, int, FontStyle>, std::unique_ptr<OpenFont>> fonts_;
    std::set<std::string> failed_;
};

}  // namespace engine
