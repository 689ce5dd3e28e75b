/*
 * Writes the configured queue number to the renderer's material on awake; later changes to the
 * field have no effect.
 */
#include "level/scenery/OverrideRenderQueue.h"

#include "engine/Log.h"
#include "engine/render/MeshRenderer.h"

namespace level {

void OverrideRenderQueue::registerFields(engine::FieldList<OverrideRenderQueue>& f) {
    f.field("renderQueue", &OverrideRenderQueue::renderQueue);
}

void OverrideRenderQueue::awake() {
    auto* renderer = getComponent<engine::MeshRenderer>();
    // Null covers both a missing renderer and a renderer without a material, so one check serves.
    engine::Material* material = renderer ? renderer->material() : nullptr;
    if (!material) {
        engine::Log::error("OverrideRenderQueue on '" + sceneObject().name() + "' has no material to reorder");
        return;
    }
    material->setRenderQueue(renderQueue);
}

}  // namespace level
