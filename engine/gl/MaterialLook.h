#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

class Material;

// How a material is drawn, read from its shader name and named properties:
// - "Unlit", "Particles", "GUI", "Text", "Sky" or "Additive" in the name: not lit;
// - "Additive" (or a Particles shader with "Add"): adds light; other transparent queues blend;
// - "Cutout" or the alpha-test queue: pixels below "_Cutoff" (default 0.5) alpha are dropped;
// - colour "_Color", or "_TintColor" × 2 as the particle shaders of the phone engines had it;
//   "_EmissionColor" or "_Emission" is added after lighting;
// - faces wound counter-clockwise as seen (the back) are not drawn, unless "_Cull" says 0 (both
//   sides) or 1 (the front is culled instead), or the shader's name has "TwoSided" in it.
struct MaterialLook {
    enum class Blend { Opaque, Alpha, Additive };
    enum class Cull { Back, Front, Off };

    glm::vec4 color{1.0f};
    glm::vec3 emission{0.0f};
    bool lit = true;
    Blend blend = Blend::Opaque;
    Cull cull = Cull::Back;
    float alphaCutoff = -1.0f;  // below 0: no test
    glm::vec2 uvScale{1.0f};
    glm::vec2 uvOffset{0.0f};
};

// A null material is the default lit white one (drawn in the queue given).
MaterialLook materialLook(const Material* material, int queue);

}  // namespace engine
