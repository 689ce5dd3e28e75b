#pragma once

#include "engine/Asset.h"
#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/render/Mesh.h"

#include <memory>

namespace engine {

// Holds the mesh its object's MeshRenderer draws. Meshes built at run time are shared or owned
// the same way: whoever holds the pointer keeps the mesh.
class MeshFilter : public Component {
public:
    Mesh* mesh() const { return mesh_.get(); }
    const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
    void setMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }

    static void registerFields(FieldList<MeshFilter>& fields);

private:
    std::shared_ptr<Mesh> mesh_;
};

}  // namespace engine
