/*
 * Lists the font styles once, in a form that allows name look-up.
 */
#pragma once

#include "engine/EnumNames.h"

namespace engine {

ENGINE_ENUM(FontStyle, int, (Normal)(Bold)(Italic)(BoldAndItalic))

const char* fontStyleName(FontStyle style);

}  // namespace engine
