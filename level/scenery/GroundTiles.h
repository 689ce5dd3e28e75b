#pragma once

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"

namespace level {

// Draws its object's mesh (a level's ground) as square tiles `tileSize` units a side, children
// of the object, so the renderer leaves out the tiles out of view instead of drawing the whole
// ground every frame. Each triangle goes to the tile holding its centre; the tiles share the
// mesh's points, normals and texture coordinates, so no seam shows. The object's own renderer
// is switched off; its collider keeps the whole mesh.
class GroundTiles : public engine::Component {
public:
    float tileSize = 600.0f;

    static void registerFields(engine::FieldList<GroundTiles>& f);
    int tileCount() const { return tiles; }

protected:
    void start() override;

private:
    int tiles = 0;
};

}  // namespace level
