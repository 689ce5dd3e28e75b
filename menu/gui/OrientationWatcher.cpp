/*
 * Copies the engine's orientation into a static value on update, letting only the two landscape
 * readings through. The value therefore stays Unknown until the first landscape reading and
 * outlives any single watcher.
 */
#include "menu/gui/OrientationWatcher.h"

#include "engine/input/Input.h"

namespace gui {

void OrientationWatcher::observe(engine::DeviceOrientation orientation) {
    using engine::DeviceOrientation;
    if (orientation == DeviceOrientation::LandscapeLeft || orientation == DeviceOrientation::LandscapeRight) {
        lastLandscapeDeviceOrientation = orientation;
    }
}

void OrientationWatcher::update() {
    if (const engine::Input* input = engine::Input::current()) observe(input->deviceOrientation());
}

}  // namespace gui
