#include "menu/gui/ScreenType.h"

namespace gui {

std::string_view screenTypeName(ScreenType type) {
    switch (type) {
        case ScreenType::_Uninitialized: return "_Uninitialized";
        case ScreenType::IPhone320x480: return "IPhone320x480";
        case ScreenType::IPhone640x960: return "IPhone640x960";
        case ScreenType::IPad768x1024: return "IPad768x1024";
        case ScreenType::IPhone640x1136: return "IPhone640x1136";
        case ScreenType::SamsungGalaxyS9: return "SamsungGalaxyS9";
    }
    return "Unknown";
}

}  // namespace gui
