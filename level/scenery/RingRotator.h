#pragma once

#include "engine/Component.h"

namespace level {

// A ring circling: forward along its own axis while turning about its own up axis.
class RingRotator : public engine::Component {
public:
    static constexpr float SPEED = 40.0f;

protected:
    void update() override;
};

}  // namespace level
