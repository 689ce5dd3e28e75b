#pragma once

#include "engine/EnumNames.h"

namespace engine {

// Which point of a text block sits at the text's position.
ENGINE_ENUM(TextAnchor, int,
    (UpperLeft)(UpperCenter)(UpperRight)
    (MiddleLeft)(MiddleCenter)(MiddleRight)
    (LowerLeft)(LowerCenter)(LowerRight)
)

// How the lines of a block line up with each other.
ENGINE_ENUM(TextAlignment, int, (Left)(Center)(Right))

const char* textAnchorName(TextAnchor anchor);
const char* textAlignmentName(TextAlignment alignment);

}  // namespace engine
