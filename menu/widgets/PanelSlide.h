#pragma once

namespace engine {
class SceneObject;
}  // namespace engine

namespace menu {

// A menu panel that slides up from below the screen when it is shown and back down when it is
// hidden, easing in on a quarter sine. The menus that own such a panel (shop, trophy room,
// options) keep their own states and ask the slide to move one frame at a time.
class PanelSlide {
public:
    static constexpr float SPEED = 4.0f;  // of the way, per second
    static constexpr float SHOWN_Y = 0.0f;
    static constexpr float HIDDEN_Y = -1.0f;

    void attach(engine::SceneObject* panel) { panel_ = panel; }
    // Switches the panel on, below the screen, to slide up from there.
    void startShowing();
    // One frame of the slide towards shown or hidden. A panel that is switched off stays where
    // it is. True once the slide has arrived; having arrived hidden, the panel is switched off.
    bool step(bool showing, float seconds);

private:
    void placeAt(float factor);

    engine::SceneObject* panel_ = nullptr;
    float factor_ = 0.0f;  // 0 hidden .. 1 shown
};

}  // namespace menu
