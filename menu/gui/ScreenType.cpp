/*
 * Gives a screen type a printable name, with a fallback for values without one.
 */
#include "menu/gui/ScreenType.h"

namespace gui {

std::string_view screenTypeName(ScreenType type) {
    const std::string_view name = engine::enumNameOrEmpty(type);
    return name.empty() ? std::string_view("Unknown") : name;
}

}  // namespace gui
