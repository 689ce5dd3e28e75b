/*
 * Exposes the glow's public members by name through one chained list.
 */
#include "engine/effects/Glow.h"

namespace engine {

void Glow::registerFields(FieldList<Glow>& f) {
    f.field("color", &Glow::color).field("size", &Glow::size).field("intensity", &Glow::intensity);
}

}  // namespace engine
