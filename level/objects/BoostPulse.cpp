/*
 * Advances a phase by speed radians per second and writes the alpha taken from its sine, with the
 * red, green and blue of pColor, to the material each frame.
 */
#include "level/objects/BoostPulse.h"

#include "engine/Engine.h"
#include "engine/render/MeshRenderer.h"

#include <cmath>

namespace level {

void BoostPulse::registerFields(engine::FieldList<BoostPulse>& f) {
    f.field("pColor", &BoostPulse::pColor).field("speed", &BoostPulse::speed);
}

void BoostPulse::update() {
    count += speed * engine().time().deltaTime();
    // Replaces the alpha set in pColor. It is 0.15 at phase 0 and peaks near 0.48; at speed 1.2 a
    // full swing takes about 5.2 seconds.
    pColor.a = std::sin(count) / 3.0f + 0.15f;
    if (auto* renderer = getComponent<engine::MeshRenderer>()) {
        if (engine::Material* material = renderer->material()) material->setColor("_TintColor", pColor.toVec4());
    }
}

}  // namespace level
