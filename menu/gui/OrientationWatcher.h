#pragma once

#include "engine/Component.h"
#include "engine/input/DeviceOrientation.h"

namespace gui {

// Remembers the last landscape orientation the device was held in, so that a screen shown
// while the device lies flat can still face the player.
class OrientationWatcher : public engine::Component {
public:
    static inline engine::DeviceOrientation lastLandscapeDeviceOrientation = engine::DeviceOrientation::Unknown;

    static engine::DeviceOrientation GetLastLandscapeDeviceOrientation() { return lastLandscapeDeviceOrientation; }

    // Stores the orientation when it is landscape left or right; keeps the old one otherwise.
    static void observe(engine::DeviceOrientation orientation);

protected:
    // Reads the engine's input; without one the orientation is unknown and nothing changes.
    void update() override;
};

}  // namespace gui
