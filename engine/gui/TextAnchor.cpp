/*
 * Turns anchor and alignment values into their names, falling back to UpperLeft and Left.
 */
#include "engine/gui/TextAnchor.h"

namespace engine {

const char* textAnchorName(TextAnchor anchor) { return boost::describe::enum_to_string(anchor, "UpperLeft"); }

const char* textAlignmentName(TextAlignment alignment) {
    return boost::describe::enum_to_string(alignment, "Left");
}

}  // namespace engine
