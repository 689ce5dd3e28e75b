#pragma once

#include "engine/Colour.h"
#include "engine/Component.h"
#include "engine/ComponentRegistry.h"

namespace engine {

// A soft light at the object that looks the same from every side (a halo round a coin, a
// beacon above the goal). Drawn additively, never lit or fogged.
class Glow : public Component {
public:
    Colour color{1.0f, 0.9f, 0.5f, 1.0f};
    float size = 1.0f;  // diameter in world units
    float intensity = 1.0f;

    static void registerFields(FieldList<Glow>& fields);
};

}  // namespace engine
