/*
 * Adapts the engine's polled input to the GUI's input interface, copying touches into a reused
 * buffer and casting enum values by number, so both sides must keep the same numbering. The
 * returned span views that buffer, and the next touches() call invalidates it.
 */
#include "menu/gui/EngineGuiInput.h"

#include "engine/input/Input.h"

namespace gui {

std::span<const PlatformTouch> EngineGuiInput::touches() const {
    touches_.clear();
    if (const engine::Input* input = engine::Input::current()) {
        for (const engine::Touch& touch : input->touches()) {
            touches_.push_back({touch.fingerId, static_cast<std::int32_t>(touch.phase), touch.position,
                                touch.deltaPosition});
        }
    }
    return touches_;
}

DeviceOrientation EngineGuiInput::deviceOrientation() const {
    const engine::Input* input = engine::Input::current();
    return input ? static_cast<DeviceOrientation>(input->deviceOrientation()) : DeviceOrientation::Unknown;
}

EngineGuiInput& EngineGuiInput::shared() {
    static EngineGuiInput instance;
    return instance;
}

}  // namespace gui
