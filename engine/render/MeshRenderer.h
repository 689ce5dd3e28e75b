#pragma once

#include "engine/Asset.h"
#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/render/Bounds.h"
#include "engine/render/Material.h"

#include <memory>

namespace engine {

class Mesh;

// Draws the mesh of its object's MeshFilter with a material while the object is active and the
// renderer enabled. Several renderers may share one material; material() gives this renderer
// a copy of its own the first time it is asked, so changing a colour through it changes only
// this object (sharedMaterial() changes everyone's).
class MeshRenderer : public Component {
public:
    const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
    void setSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own material (null when it has none at all).
    Material* material();
    void setMaterial(std::shared_ptr<Material> material) { setSharedMaterial(std::move(material)); }

    // The mesh of the MeshFilter beside it, or null.
    Mesh* mesh() const;
    // The mesh's bounds in world space (the transformed box's enclosing box).
    Bounds bounds() const;
    // The same for the given mesh, by a caller that has found the MeshFilter already.
    Bounds boundsOf(const Mesh* mesh) const;

    static void registerFields(FieldList<MeshRenderer>& fields);

private:
    std::shared_ptr<Material> material_;
    bool ownsMaterial_ = false;
    // The last world bounds and what they were worked out from: most meshes stand still, and
    // every frame asks for them.
    mutable glm::mat4 boundsMatrix_{0.0f};
    mutable Bounds boundsLocal_;
    mutable Bounds boundsWorld_;
    mutable bool boundsKnown_ = false;
};

// The enclosing axis-aligned box of a box after a transform.
Bounds transformBounds(const Bounds& local, const glm::mat4& toWorld);

}  // namespace engine
