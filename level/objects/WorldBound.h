#pragma once

#include "engine/Component.h"

namespace level {

// A volume outside the playing area: the disc entering it has left the world.
class WorldBound : public engine::Component {
protected:
    void onTriggerEnter(const engine::TriggerEvent& event) override;
};

}  // namespace level
