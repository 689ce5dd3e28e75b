#include "engine/gui/TextAnchor.h"

namespace engine {

const char* textAnchorName(TextAnchor anchor) {
    switch (anchor) {
        case TextAnchor::UpperLeft: return "UpperLeft";
        case TextAnchor::UpperCenter: return "UpperCenter";
        case TextAnchor::UpperRight: return "UpperRight";
        case TextAnchor::MiddleLeft: return "MiddleLeft";
        case TextAnchor::MiddleCenter: return "MiddleCenter";
        case TextAnchor::MiddleRight: return "MiddleRight";
        case TextAnchor::LowerLeft: return "LowerLeft";
        case TextAnchor::LowerCenter: return "LowerCenter";
        case TextAnchor::LowerRight: return "LowerRight";
    }
    return "UpperLeft";
}

const char* textAlignmentName(TextAlignment alignment) {
    switch (alignment) {
        case TextAlignment::Left: return "Left";
        case TextAlignment::Center: return "Center";
        case TextAlignment::Right: return "Right";
    }
    return "Left";
}

}  // namespace engine
