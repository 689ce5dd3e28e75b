#pragma once

namespace engine {
struct Touch;
}

namespace menu {

// The shared touch and the back key as the menus see them. While a desktop overlay (a native
// popup or a video) covers the screen, the menus under it get neither, and a touch that was
// down on the overlay stays away from them until the finger is lifted, so the click that
// closes the overlay is not also a tap on the menu below.
class MenuInput {
public:
    // The first touch, or none while an overlay covers the menus.
    static const engine::Touch* firstTouch();
    static bool backKeyPressed();
    static bool isBlocked();

private:
    static inline bool touchHeldFromOverlay = false;
};

}  // namespace menu
