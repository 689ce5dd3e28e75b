/*
 * Registers the "mesh" field, whose setter passes the asset's shared mesh to setMesh.
 */
#include "engine/render/MeshFilter.h"

namespace engine {

void MeshFilter::registerFields(FieldList<MeshFilter>& f) {
    f.setter<MeshAsset>("mesh", [](MeshFilter& filter, const MeshAsset& mesh) { filter.setMesh(mesh.shared()); });
}

}  // namespace engine
