/*
 * Manages a renderer's material and its world-space bounds. The material starts out shared and is
 * replaced by a private copy when first asked for through material(). The bounds come from the
 * mesh of the filter on the same object and are cached with the matrix and local box they were
 * made from.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"

#include <glm/common.hpp>
#include <glm/mat4x4.hpp>

#include <cmath>
#include <cstring>

namespace engine {

void MeshRenderer::setSharedMaterial(std::shared_ptr<Material> material) {
    material_ = std::move(material);
    // Clearing the flag makes the next material() call copy again, so edits there don't reach
    // other holders of this material.
    ownsMaterial_ = false;
}

Material* MeshRenderer::material() {
    if (material_ && !ownsMaterial_) {
        // Later calls return this same copy. It has its own colours and floats but still points to
        // the same main texture.
        material_ = std::make_shared<Material>(*material_);
        ownsMaterial_ = true;
    }
    return material_.get();
}

Mesh* MeshRenderer::mesh() const {
    const MeshFilter* filter = getComponent<MeshFilter>();
    return filter != nullptr ? filter->mesh() : nullptr;
}

Bounds transformBounds(const Bounds& local, const glm::mat4& m) {
    // Arvo's method: the world extents are the local extents through the absolute matrix.
    const glm::vec3 center = glm::vec3(m * glm::vec4(local.center, 1.0f));
    glm::vec3 extents(0.0f);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            // glm indexes by column first. Absolute values stop terms of opposite sign from
            // cancelling: a quarter turn about z takes extents (2, 1, 0) to (1, 2, 0).
            extents[row] += std::fabs(m[column][row]) * local.extents[column];
        }
    }
    return Bounds{center, extents};
}

Bounds MeshRenderer::bounds() const { return boundsOf(mesh()); }

Bounds MeshRenderer::boundsOf(const Mesh* m) const {
    if (m == nullptr) {
        // With no mesh the box is a single point at the object's position, and the cache is left
        // alone.
        return Bounds{transform().position(), glm::vec3(0.0f)};
    }
    const glm::mat4& toWorld = transform().localToWorldMatrix();
    const Bounds& local = m->bounds();
    // Compared bit for bit: the same bits give the same box, and a block compare is a fraction
    // of sixteen float comparisons.
    if (!boundsKnown_ || std::memcmp(&toWorld, &boundsMatrix_, sizeof boundsMatrix_) != 0 ||
        std::memcmp(&local, &boundsLocal_, sizeof boundsLocal_) != 0) {
        // Storing both inputs beside the result lets the next call notice a moved object or
        // changed mesh bounds without being told.
        boundsMatrix_ = toWorld;
        boundsLocal_ = local;
        boundsWorld_ = transformBounds(local, toWorld);
        boundsKnown_ = true;
    }
    return boundsWorld_;
}

void MeshRenderer::registerFields(FieldList<MeshRenderer>& f) {
    f.setter<MaterialAsset>("material",
                            [](MeshRenderer& r, const MaterialAsset& material) { r.setSharedMaterial(material.shared()); });
}

}  // namespace engine
