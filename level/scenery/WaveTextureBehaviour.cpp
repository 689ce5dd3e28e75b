/*
 * Drives a texture's vertical offset and its tint's alpha from the same sine on each update.
 * Waking binds the material and turns the configured angle into the starting phase, which updates
 * then advance and wrap.
 */
#include "level/scenery/WaveTextureBehaviour.h"

#include "level/FlightMath.h"

#include "engine/Engine.h"
#include "engine/render/Material.h"

#include <glm/gtc/constants.hpp>

#include <cmath>

namespace level {

void WaveTextureBehaviour::registerFields(engine::FieldList<WaveTextureBehaviour>& f) {
    f.field("materialIndex", &WaveTextureBehaviour::materialIndex)
        .field("textureName", &WaveTextureBehaviour::textureName)
        .field("sineOffsetInDegrees", &WaveTextureBehaviour::sineOffsetInDegrees)
        .field("ANIM_SPEED", &WaveTextureBehaviour::ANIM_SPEED);
}

void WaveTextureBehaviour::awake() {
    target.bind(sceneObject(), materialIndex, textureName, "WaveTextureBehaviour");
    a = glm::radians(sineOffsetInDegrees);
}

void WaveTextureBehaviour::update() {
    a += engine().time().deltaTime() * ANIM_SPEED;
    // The phase has already moved on by now, so it keeps time even while there is no material.
    engine::Material* material = target.material();
    if (!material) return;
    // Wrapping at half a turn keeps the sine from going negative: it rises from 0 to 1, falls back
    // and starts over.
    const float pi = glm::pi<float>();
    while (a > pi) a -= pi;
    const float s = std::sin(a);
    // A sine of 0 gives an offset of -0.5 and a sine of 1 gives 0.
    material->setMainTextureOffset({0.0f, flight::lerp(-0.5f, 0.0f, s)});
    glm::vec4 tint = material->color(TINT);
    // Taking 0.3 off makes the alpha lag behind the slide: it is 0 at a sine of 0.3 and peaks at
    // 0.9 * 0.7 = 0.63.
    tint.w = flight::lerp(0.0f, 0.9f, s - 0.3f);
    material->setColor(TINT, tint);
}

}  // namespace level
