#pragma once

#include <glm/vec2.hpp>

#include <cstdint>
#include <span>

namespace gui {

// One finger on the screen as the platform reports it.
struct PlatformTouch {
    int fingerId = 0;
    std::int32_t phase = 0;  // the phases of CustomTouch
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f};
};

struct MouseButtonState {
    bool held = false;
    bool pressedThisFrame = false;
    bool releasedThisFrame = false;
    glm::vec2 position{0.0f};
};

// The platform's device orientation values.
enum class DeviceOrientation : std::int32_t {
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
    FaceUp = 5,
    FaceDown = 6,
};

// What the GUI reads of the player's input: touches in the platform's order, the left mouse
// button and the device orientation. A test installs its own; otherwise the engine's current
// input is read, and with neither there are no touches and the orientation is unknown.
class GuiInput {
public:
    virtual ~GuiInput() = default;

    virtual std::span<const PlatformTouch> touches() const = 0;
    virtual MouseButtonState leftMouseButton() const { return {}; }
    virtual DeviceOrientation deviceOrientation() const { return DeviceOrientation::Unknown; }

    // Not owned; the installer keeps it alive while installed. Null uninstalls (back to the
    // engine's input).
    static void install(GuiInput* input);
    static GuiInput* installed();
};

}  // namespace gui
