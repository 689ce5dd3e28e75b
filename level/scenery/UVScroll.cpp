/*
 * Adds rate times frame time to a running offset and writes it to the bound texture.
 */
#include "level/scenery/UVScroll.h"

#include "engine/Engine.h"

namespace level {

void UVScroll::registerFields(engine::FieldList<UVScroll>& f) {
    f.field("materialIndex", &UVScroll::materialIndex)
        .field("uvAnimationRate", &UVScroll::uvAnimationRate)
        .field("textureName", &UVScroll::textureName);
}

void UVScroll::awake() { target.bind(sceneObject(), materialIndex, textureName, "UVScroll"); }

void UVScroll::lateUpdate() {
    // Grows even while the renderer is off, so the scroll resumes further along.
    uvOffset += uvAnimationRate * engine().time().deltaTime();
    target.setOffset(uvOffset);
}

}  // namespace level
