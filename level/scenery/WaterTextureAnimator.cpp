/*
 * Binds a material's texture on waking, then on each update advances a private clock and sets the
 * texture offset computed from it. The offset depends on the clock alone, so the same time gives
 * the same place.
 */
#include "level/scenery/WaterTextureAnimator.h"

#include "engine/Engine.h"

#include <cmath>

namespace level {

void WaterTextureAnimator::registerFields(engine::FieldList<WaterTextureAnimator>& f) {
    f.field("materialIndex", &WaterTextureAnimator::materialIndex)
        .field("textureName", &WaterTextureAnimator::textureName)
        .field("OFFSET", &WaterTextureAnimator::OFFSET)
        .field("animSpeed", &WaterTextureAnimator::animSpeed);
}

void WaterTextureAnimator::awake() { target.bind(sceneObject(), materialIndex, textureName, "WaterTextureAnimator"); }

// Each axis adds two waves of different speed, so it stays within twice OFFSET, 0.4 at the
// default. At time 0 the result is about (0.37, 0.11), not zero, so the texture is shifted from
// the first frame.
glm::vec2 WaterTextureAnimator::offsetAt(float t) const {
    return {OFFSET * (std::sin((t + 0.3f) * 3.42f) + std::cos(t * 1.42f)),
            OFFSET * (std::cos((t + 0.9f) * 5.15f) + std::sin((t + 0.55f) * 1.27f))};
}

void WaterTextureAnimator::update() {
    a += engine().time().deltaTime() * animSpeed;
    target.setOffset(offsetAt(a));
}

}  // namespace level
