/*
 * Copies the engine's touches into the GUI's touch type on each call; phases and orientations
 * cross by number, so the enums on both sides must be numbered alike.
 */
#include "level/input/InputBridge.h"

#include "engine/input/Input.h"

namespace level {

// The span views touches_, which the next call clears and refills, so use it before asking again.
std::span<const gui::PlatformTouch> InputBridge::touches() const {
    touches_.clear();
    for (const engine::Touch& touch : input_.touches()) {
        touches_.push_back({touch.fingerId, static_cast<std::int32_t>(touch.phase), touch.position, touch.deltaPosition});
    }
    return touches_;
}

gui::DeviceOrientation InputBridge::deviceOrientation() const {
    return static_cast<gui::DeviceOrientation>(input_.deviceOrientation());
}

}  // namespace level
