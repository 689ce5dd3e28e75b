/*
 * Turns a font's resource path into a DejaVu face file. The constructor reads size, family and
 * weight out of the file name once; faceFor then joins that weight with the style asked for, has
 * faceFile build a file name and looks for it on disk. When the styled file is missing, it hands
 * back an unstyled face together with the style the rasteriser has to imitate.
 */
#include "engine/text/Font.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace engine {

namespace {

std::string lower(std::string text) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char holding a UTF-8 byte may be.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool hasBold(FontStyle s) { return s == FontStyle::Bold || s == FontStyle::BoldAndItalic; }
bool hasItalic(FontStyle s) { return s == FontStyle::Italic || s == FontStyle::BoldAndItalic; }

}  // namespace

Font::Font(std::string path) : path_(std::move(path)) {
    std::string name = std::filesystem::path(path_).stem().string();
    // A trailing run of digits, after an optional separator, is the size.
    std::size_t digits = name.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(name[digits - 1]))) {
        --digits;
    }
    // "Title_24" gives 24. Four or more digits are ignored, which also keeps std::stoi from
    // overflowing, and "Title_0" keeps DEFAULT_SIZE.
    if (digits < name.size() && name.size() - digits <= 3) {
        const int size = std::stoi(name.substr(digits));
        if (size > 0) {
            size_ = size;
        }
    }
    const std::string key = lower(name);
    const bool condensed = key.find("condensed") != std::string::npos;
    if (key.find("mono") != std::string::npos) {
        // "sansserif" contains "serif", so it is ruled out here to land in the Sans branch.
        family_ = Family::Mono;
    } else if (key.find("serif") != std::string::npos && key.find("sansserif") == std::string::npos) {
        family_ = condensed ? Family::SerifCondensed : Family::Serif;
    } else {
        family_ = condensed ? Family::SansCondensed : Family::Sans;
    }
    bold_ = key.find("bold") != std::string::npos;
}

std::string Font::fontFolder() {
    return std::filesystem::path(TARNWICK_FONT_FILE).parent_path().string();
}

std::string Font::defaultFile() { return TARNWICK_FONT_FILE; }

std::string Font::faceFile(bool bold, bool italic) const {
    std::string base;
    const char* italicName = "Oblique";
    switch (family_) {
        case Family::Sans: base = "DejaVuSans"; break;
        case Family::SansCondensed: base = "DejaVuSansCondensed"; break;
        case Family::Mono: base = "DejaVuSansMono"; break;
        case Family::Serif: base = "DejaVuSerif"; italicName = "Italic"; break;
        case Family::SerifCondensed: base = "DejaVuSerifCondensed"; italicName = "Italic"; break;
    }
    std::string suffix;
    if (bold) {
        suffix += "Bold";
    }
    if (italic) {
        suffix += italicName;
    }
    return (std::filesystem::path(fontFolder()) / (suffix.empty() ? base + ".ttf" : base + "-" + suffix + ".ttf"))
        .string();
}

Font::Face Font::faceFor(FontStyle style) const {
    const bool bold = bold_ || hasBold(style);
    const bool italic = hasItalic(style);
    std::error_code ec;
    const std::string styled = faceFile(bold, italic);
    // With an error_code a failed lookup counts as "not there" instead of throwing.
    if (std::filesystem::is_regular_file(styled, ec)) {
        // The file already carries the weight and slant; passing them on would apply them twice.
        return {styled, FontStyle::Normal};
    }
    const FontStyle synthetic = bold && italic ? FontStyle::BoldAndItalic
                                : bold         ? FontStyle::Bold
                                : italic       ? FontStyle::Italic
                                               : FontStyle::Normal;
    const std::string regular = faceFile(false, false);
    // The family's own regular face is preferred; the default file is returned without checking
    // that it exists.
    return {std::filesystem::is_regular_file(regular, ec) ? regular : defaultFile(), synthetic};
}

}  // namespace engine
