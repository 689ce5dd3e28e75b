/*
 * Turns a shared button's value into fixed text; a value outside the enum, such as 7 from a cast,
 * gives "?".
 */
#include "menu/framework/GenericMenuButton.h"

namespace menu {

const char* genericMenuButtonName(GenericMenuButton button) {
    switch (button) {
        case GenericMenuButton::None: return "None";
        case GenericMenuButton::Back: return "Back";
        case GenericMenuButton::ArrowLeft: return "ArrowLeft";
        case GenericMenuButton::ArrowRight: return "ArrowRight";
        case GenericMenuButton::Home: return "Home";
    }
    return "?";
}

}  // namespace menu
