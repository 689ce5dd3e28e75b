#pragma once

#include <boost/describe/enum.hpp>

namespace engine {

// Which point of a text block sits at the text's position.
enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};
BOOST_DESCRIBE_ENUM(TextAnchor, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft,
                    LowerCenter, LowerRight)

// How the lines of a block line up with each other.
enum class TextAlignment { Left = 0, Center = 1, Right = 2 };
BOOST_DESCRIBE_ENUM(TextAlignment, Left, Center, Right)

const char* textAnchorName(TextAnchor anchor);
const char* textAlignmentName(TextAlignment alignment);

}  // namespace engine
