#pragma once

#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/gui/ScreenRect.h"

#include <glm/vec2.hpp>

#include <string>
#include <vector>

namespace engine {
class GuiText;
class GuiTexture;
class SceneObject;
}  // namespace engine

namespace Zanvo::Plugins {

// A full-screen box over the current scene, drawn with the engine's GUI elements: what the
// desktop bridges show where a phone would show a native dialog or an ad screen. It lives under
// a holder object (the bridge's receiver, which survives scene loads) and reads clicks from the
// engine's input: a button is pressed when a touch begins and ends on it.
class DesktopOverlay {
public:
    // Above anything the game's screens draw.
    static constexpr float DEPTH = 1000.0f;
    static constexpr float BUTTON_HEIGHT = 100.0f;
    static constexpr float MARGIN = 20.0f;

    DesktopOverlay() = default;
    ~DesktopOverlay();
    DesktopOverlay(const DesktopOverlay&) = delete;
    DesktopOverlay& operator=(const DesktopOverlay&) = delete;

    // Builds the box under holder: a caption, then the lines from the top, then the buttons side
    // by side along the bottom, in the order given.
    void open(engine::SceneObject& holder, const std::string& caption, const std::vector<std::string>& lines,
              const std::vector<std::string>& buttons);
    void close();
    // False also once the holder went with the scene or the game (its elements with it).
    bool isOpen() const { return open_ && root_; }
    // Whether any overlay covers the screen: the game's own screens ignore touches meanwhile, as
    // they would under a phone's native dialog.
    static bool isAnyOpen() { return openCount_ > 0; }

    // Line index as given to open(); nothing once closed.
    void setLine(std::size_t index, const std::string& text);
    const std::string& line(std::size_t index) const;
    const std::string& caption() const;
    std::size_t buttonCount() const { return buttons_.size(); }
    const std::string& buttonText(std::size_t index) const;
    // Where a button is on the current screen (pixels from the bottom-left).
    engine::ScreenRect buttonRect(std::size_t index) const;

    // Once per frame: the button that was clicked in this frame, or -1.
    int pollPressedButton();

private:
    bool open_ = false;
    engine::Ref<engine::SceneObject> root_;
    engine::GuiText* caption_ = nullptr;
    std::vector<engine::GuiText*> lines_;
    std::vector<engine::GuiTexture*> buttons_;
    std::vector<engine::GuiText*> buttonLabels_;
    int pressedFinger_ = -1;
    int pressedButton_ = -1;
    static inline int openCount_ = 0;
};

}  // namespace Zanvo::Plugins
