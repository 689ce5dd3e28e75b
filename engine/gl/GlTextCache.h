#pragma once

#include "engine/text/Font.h"
#include "engine/text/FontStyle.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>

namespace engine {

// Lines of text rasterised with SDL2_ttf into textures (white glyphs, coverage in alpha),
// kept while they are drawn and freed a while after they were last used.
class GlTextCache {
public:
    struct Line {
        unsigned texture = 0;
        int width = 0;
        int height = 0;
    };

    static constexpr std::uint64_t KEEP_FRAMES = 120;

    GlTextCache();
    ~GlTextCache();
    GlTextCache(const GlTextCache&) = delete;
    GlTextCache& operator=(const GlTextCache&) = delete;

    // The rasterised line (texture 0 for an empty line or a font that cannot be opened).
    const Line& line(const std::string& text, const Font& font, int size, FontStyle style);
    // Frees lines not used for KEEP_FRAMES frames; call once a frame.
    void endFrame();
    std::size_t size() const { return lines_.size(); }

private:
    struct OpenFont;
    struct Cached {
        Line line;
        std::uint64_t lastUsed = 0;
    };
    using FaceKey = std::tuple<std::string, int, FontStyle>;

    OpenFont* open(const Font& font, int size, FontStyle style);

    bool ready_ = false;
    std::uint64_t frame_ = 0;
    std::map<FaceKey, std::unique_ptr<OpenFont>> fonts_;
    std::set<std::string> failed_;
    std::map<std::tuple<std::string, int, FontStyle, std::string>, Cached> lines_;
    Line empty_;
};

}  // namespace engine
