/*
 * Gives a font style's name, with "Normal" for values outside the enum.
 */
#include "engine/text/FontStyle.h"

namespace engine {

const char* fontStyleName(FontStyle style) { return boost::describe::enum_to_string(style, "Normal"); }

}  // namespace engine
