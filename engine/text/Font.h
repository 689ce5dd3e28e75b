#pragma once

#include "engine/text/FontStyle.h"

#include <string>

namespace engine {

// A font asset by resource path. Every font of the game is drawn with a DejaVu face: the name
// picks the family ("Mono", "Serif", "Condensed" in it, else Sans) and may ask for bold
// ("Bold" in it); a trailing number ("Fonts/Title_24") is the font's own size in pixels, used
// where a text leaves its size at 0.
class Font {
public:
    static constexpr int DEFAULT_SIZE = 16;

    Font() = default;
    explicit Font(std::string path);

    const std::string& path() const { return path_; }
    int size() const { return size_; }
    void setSize(int size) { size_ = size > 0 ? size : DEFAULT_SIZE; }

    // The TrueType file to draw a style with, and what of the style that face lacks and the
    // rasteriser must synthesise (when a styled face is not installed).
    struct Face {
        std::string file;
        FontStyle synthetic = FontStyle::Normal;
    };
    Face faceFor(FontStyle style) const;

    // The folder the DejaVu faces are read from, and the regular face.
    static std::string fontFolder();
    static std::string defaultFile();

    bool operator==(const Font&) const = default;

private:
    enum class Family { Sans, SansCondensed, Mono, Serif, SerifCondensed };

    std::string faceFile(bool bold, bool italic) const;

    std::string path_;
    int size_ = DEFAULT_SIZE;
    Family family_ = Family::Sans;
    bool bold_ = false;
};

}  // namespace engine
