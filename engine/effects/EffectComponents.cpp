/*
 * Binds each effect component type to a registered name, a plain string that does not follow a
 * renaming of the class.
 */
#include "engine/effects/EffectComponents.h"

#include "engine/ComponentRegistry.h"
#include "engine/effects/Glow.h"
#include "engine/effects/ParticleEmitter.h"
#include "engine/effects/TrailRenderer.h"

namespace engine {

void registerEffectComponents(ComponentRegistry& registry) {
    registry.add<ParticleEmitter>("ParticleEmitter");
    registry.add<TrailRenderer>("TrailRenderer");
    registry.add<Glow>("Glow");
}

}  // namespace engine
