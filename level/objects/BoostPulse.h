#pragma once

#include "engine/Colour.h"
#include "engine/Component.h"
#include "engine/ComponentRegistry.h"

namespace level {

// The pulsing glow of a boost object: the alpha of its own material's "_TintColor" swings with
// a sine.
class BoostPulse : public engine::Component {
public:
    engine::Colour pColor{1.0f, 0.0f, 0.0f, 1.0f};
    float speed = 1.2f;

    static void registerFields(engine::FieldList<BoostPulse>& f);

protected:
    void update() override;

private:
    float count = 0.0f;
};

}  // namespace level
