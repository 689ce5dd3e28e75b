#pragma once

#include <boost/describe/enum.hpp>

namespace engine {

enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };
BOOST_DESCRIBE_ENUM(FontStyle, Normal, Bold, Italic, BoldAndItalic)

const char* fontStyleName(FontStyle style);

}  // namespace engine
