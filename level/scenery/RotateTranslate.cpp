/*
 * Applies a fixed turn and then a fixed move each frame, with one sign or factor scaling all three
 * axes of each.
 */
#include "level/scenery/RotateTranslate.h"

#include "engine/Transform.h"

namespace level {

void RotateTranslate::registerFields(engine::FieldList<RotateTranslate>& f) {
    f.field("x_rotationSpeed", &RotateTranslate::x_rotationSpeed)
        .field("y_rotationSpeed", &RotateTranslate::y_rotationSpeed)
        .field("z_rotationSpeed", &RotateTranslate::z_rotationSpeed)
        .field("x_translateSpeed", &RotateTranslate::x_translateSpeed)
        .field("y_translateSpeed", &RotateTranslate::y_translateSpeed)
        .field("z_translateSpeed", &RotateTranslate::z_translateSpeed)
        .field("rotationdirection", &RotateTranslate::rotationdirection)
        .field("translatedirection", &RotateTranslate::translatedirection);
}

void RotateTranslate::update() {
    // Turning comes first, so the move below follows the axes as already turned. With the
    // defaults, -1 times 1 gives -1 on each axis.
    transform().rotate(rotationdirection * glm::vec3(x_rotationSpeed, y_rotationSpeed, z_rotationSpeed), engine::Space::Self);
    transform().translate(translatedirection * glm::vec3(x_translateSpeed, y_translateSpeed, z_translateSpeed),
                          engine::Space::Self);
}

}  // namespace level
