#pragma once

#include "engine/EnumNames.h"

#include <cstdint>
#include <string_view>

namespace gui {

// The few screen shapes the GUI is laid out for. Every element was placed once for a 480 by 320
// landscape screen; the type decides how it is stretched to the real one.
ENGINE_ENUM(ScreenType, std::int32_t,
    (_Uninitialized)
    (IPhone320x480)    // the reference screen and anything not larger
    (IPhone640x960)    // 3:2, also the fallback
    (IPad768x1024)     // 4:3
    (IPhone640x1136)   // 16:9
    (SamsungGalaxyS9)  // 18.5:9
)

// The enumerator's name as written above ("IPhone640x1136"); "Unknown" for other values.
std::string_view screenTypeName(ScreenType type);

}  // namespace gui
