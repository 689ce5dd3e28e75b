#pragma once

#include "engine/Component.h"

namespace level {

// Draws its children's meshes that share a material as one mesh: for many small props that
// never move (a railway's sleepers and rails), one draw instead of one each. The children
// keep their place but their renderers are switched off; the batches are new children
// ("Batch1", ...) in the object's own space.
class StaticBatch : public engine::Component {
public:
    int batchCount() const { return batches; }

protected:
    void start() override;

private:
    int batches = 0;
};

}  // namespace level
