#pragma once

#include "engine/Component.h"

namespace level {

// A fin circling in the water: it moves up its own up axis while turning about its z axis.
class Sharkfin : public engine::Component {
public:
    static constexpr float SPEED = 50.0f;

protected:
    void update() override;
};

}  // namespace level
