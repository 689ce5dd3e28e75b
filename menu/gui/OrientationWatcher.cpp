#include "menu/gui/OrientationWatcher.h"

namespace gui {

void OrientationWatcher::observe(DeviceOrientation orientation) {
    if (orientation == DeviceOrientation::LandscapeLeft || orientation == DeviceOrientation::LandscapeRight) {
        lastLandscapeDeviceOrientation = orientation;
    }
}

void OrientationWatcher::update() {
    if (const GuiInput* input = GuiInput::installed()) observe(input->deviceOrientation());
}

}  // namespace gui
