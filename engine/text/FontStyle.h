#pragma once

namespace engine {

enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

const char* fontStyleName(FontStyle style);

}  // namespace engine
