/*
 * Adds a small random step to one running offset each frame and writes it to the bound texture.
 */
#include "level/scenery/GrainTest.h"

#include "level/scenery/SceneryRandom.h"

namespace level {

void GrainTest::registerFields(engine::FieldList<GrainTest>& f) {
    f.field("materialIndex", &GrainTest::materialIndex).field("textureName", &GrainTest::textureName);
}

void GrainTest::awake() {
    target.bind(sceneObject(), materialIndex, textureName, "GrainTest");
    // Seeded from the object, so the grain repeats from run to run.
    random = sceneryRandom(sceneObject());
}

void GrainTest::update() {
    offset.x += random.range(-0.03f, 0.03f);
    offset.y -= random.range(0.2f, 0.21f);
    target.setOffset(offset);
}

}  // namespace level
