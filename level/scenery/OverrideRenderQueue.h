#pragma once

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/render/RenderQueue.h"

namespace level {

// Sets the drawing order of its object's material once (its own copy, so the others sharing
// the material keep theirs).
class OverrideRenderQueue : public engine::Component {
public:
    int renderQueue = engine::RenderQueue::GEOMETRY;

    static void registerFields(engine::FieldList<OverrideRenderQueue>& f);

protected:
    void awake() override;
};

}  // namespace level
