/*
 * Pairs each lighting, fog and sky member of a scene with a text name in a FieldList.
 */
#include "engine/render/SceneLighting.h"

namespace engine {

// Every call chains on the result of the one before. The names are separate strings, so renaming a
// member leaves its registered name as it was.
void SceneLighting::registerFields(FieldList<SceneLighting>& f) {
    f.field("sunDirection", &SceneLighting::sunDirection)
        .field("sunColor", &SceneLighting::sunColor)
        .field("sunIntensity", &SceneLighting::sunIntensity)
        .field("ambientColor", &SceneLighting::ambientColor)
        .field("fog", &SceneLighting::fog)
        .field("fogColor", &SceneLighting::fogColor)
        .field("fogStart", &SceneLighting::fogStart)
        .field("fogEnd", &SceneLighting::fogEnd)
        .field("skyTopColor", &SceneLighting::skyTopColor)
        .field("skyHorizonColor", &SceneLighting::skyHorizonColor)
        .field("skyBottomColor", &SceneLighting::skyBottomColor);
}

}  // namespace engine
