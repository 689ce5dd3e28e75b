/*
 * Maps a camera state to fixed text for log messages; values outside the enum give "?".
 */
#include "menu/framework/MenuCamState.h"

namespace menu {

const char* menuCamStateName(MenuCamState state) {
    switch (state) {
        case MenuCamState::Idle: return "Idle";
        case MenuCamState::Popup: return "Popup";
        case MenuCamState::Moving: return "Moving";
    }
    return "?";
}

}  // namespace menu
