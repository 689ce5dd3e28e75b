#pragma once

#include "engine/Colour.h"
#include "engine/Component.h"
#include "engine/ComponentRegistry.h"

#include <glm/vec3.hpp>

namespace engine {

// The light, fog and sky of a scene. The frame is drawn with the first active one; without one
// a scene gets the defaults below (a bright midday sun from behind the left shoulder and a clear
// blue sky).
class SceneLighting : public Component {
public:
    // Where the sunlight travels to (it need not be normalised).
    glm::vec3 sunDirection{0.35f, -0.8f, 0.45f};
    Colour sunColor{1.0f, 0.96f, 0.88f, 1.0f};
    float sunIntensity = 0.75f;
    Colour ambientColor{0.48f, 0.52f, 0.6f, 1.0f};

    bool fog = false;
    // The horizon's colour, so far things melt into the sky.
    Colour fogColor{0.72f, 0.86f, 0.98f, 1.0f};
    // Linear fog from start to end distance.
    float fogStart = 60.0f;
    float fogEnd = 400.0f;

    // The sky dome, drawn for cameras that clear to the sky.
    Colour skyTopColor{0.22f, 0.48f, 0.88f, 1.0f};
    Colour skyHorizonColor{0.72f, 0.86f, 0.98f, 1.0f};
    Colour skyBottomColor{0.55f, 0.62f, 0.7f, 1.0f};

    static void registerFields(FieldList<SceneLighting>& fields);
};

}  // namespace engine
