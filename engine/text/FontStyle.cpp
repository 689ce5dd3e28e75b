#include "engine/text/FontStyle.h"

namespace engine {

const char* fontStyleName(FontStyle style) {
    switch (style) {
        case FontStyle::Normal: return "Normal";
        case FontStyle::Bold: return "Bold";
        case FontStyle::Italic: return "Italic";
        case FontStyle::BoldAndItalic: return "BoldAndItalic";
    }
    return "Normal";
}

}  // namespace engine
