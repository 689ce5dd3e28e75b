#pragma once

#include "engine/text/FontStyle.h"

#include <SDL_ttf.h>

namespace engine {

// SDL_ttf's style flags for a font style; measuring and drawing must agree on them.
inline int ttfStyle(FontStyle style) {
    switch (style) {
        case FontStyle::Normal: return TTF_STYLE_NORMAL;
        case FontStyle::Bold: return TTF_STYLE_BOLD;
        case FontStyle::Italic: return TTF_STYLE_ITALIC;
        case FontStyle::BoldAndItalic: return TTF_STYLE_BOLD | TTF_STYLE_ITALIC;
    }
    return TTF_STYLE_NORMAL;
}

}  // namespace engine
