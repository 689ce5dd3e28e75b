#pragma once

namespace engine {
class GuiTexture;
}

namespace menu {

// One shared button's run-time state: whether the current menu wants it, and how far it has
// faded in.
struct GenericButtonState {
    bool enabled = false;
    float aniFactor = 0.0f;

    // Invisible at first.
    static GenericButtonState init(engine::GuiTexture* button);
};

}  // namespace menu
