#pragma once

#include "menu/gui/GuiInput.h"

#include "engine/Component.h"

namespace gui {

// Remembers the last landscape orientation the device was held in, so that a screen shown
// while the device lies flat can still face the player.
class OrientationWatcher : public engine::Component {
public:
    static inline DeviceOrientation lastLandscapeDeviceOrientation = DeviceOrientation::Unknown;

    static DeviceOrientation GetLastLandscapeDeviceOrientation() { return lastLandscapeDeviceOrientation; }

    // Stores the orientation when it is landscape left or right; keeps the old one otherwise.
    static void observe(DeviceOrientation orientation);

protected:
    void update() override;
};

}  // namespace gui
