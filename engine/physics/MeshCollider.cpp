/*
 * Brings triangles from several sources into one CollisionMesh, around which createShape puts a
 * scaled wrapper. Each source ends in the setMesh overload that stores the pointer and calls
 * shapeChanged; a failed build logs an error and leaves the stored mesh alone.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

namespace engine {

// Null is accepted and leaves the collider without a shape.
void MeshCollider::setMesh(std::shared_ptr<const CollisionMesh> mesh) {
    mesh_ = std::move(mesh);
    shapeChanged();
}

bool MeshCollider::setTriangles(std::vector<glm::vec3> vertices, std::vector<std::uint32_t> triangles) {
    std::string error;
    auto mesh = CollisionMesh::create(std::move(vertices), std::move(triangles), &error);
    if (!mesh) {
        Log::error("MeshCollider: " + error);
        return false;
    }
    setMesh(std::move(mesh));
    return true;
}

bool MeshCollider::setMesh(const std::shared_ptr<const Mesh>& mesh) {
    std::string error;
    auto built = CollisionMesh::fromMesh(mesh, &error);
    if (!built) {
        Log::error("MeshCollider: mesh '" + (mesh ? mesh->name() : std::string()) + "': " + error);
        return false;
    }
    setMesh(std::move(built));
    return true;
}

void MeshCollider::awake() {
    if (mesh_) return;
    if (auto* filter = getComponent<MeshFilter>(); filter && filter->sharedMesh()) setMesh(std::shared_ptr<const Mesh>(filter->sharedMesh()));
}

btCollisionShape* MeshCollider::createShape(const glm::vec3& scale) const {
    if (!mesh_) return nullptr;
    const btVector3 s(scale.x, scale.y, scale.z);
    // The wrapper adds only a scale and refers to the shared tree, so the CollisionMesh must
    // outlive it.
    return new btScaledBvhTriangleMeshShape(mesh_->shape(), s);
}

void MeshCollider::registerFields(FieldList<MeshCollider>& fields) {
    registerBaseFields(fields);
    fields.setter<MeshAsset>("mesh", [](MeshCollider& c, const MeshAsset& mesh) {
        // An asset that names nothing is passed over silently; one that names a mesh but has none
        // loaded is logged. The current mesh stays in both cases.
        if (mesh.shared()) {
            c.setMesh(std::shared_ptr<const Mesh>(mesh.shared()));
        } else if (!mesh.empty()) {
            Log::error("MeshCollider: mesh '" + mesh.path() + "' could not be loaded");
        }
    });
    // Small meshes may be written into a scene as a flat vertex list and a triangle index list.
    fields.setter<std::vector<glm::vec3>>("vertices", [](MeshCollider& c, const std::vector<glm::vec3>& v) {
        c.pendingVertices_ = v;
        c.buildPending();
    });
    fields.setter<std::vector<std::uint32_t>>("triangles", [](MeshCollider& c, const std::vector<std::uint32_t>& t) {
        c.pendingTriangles_ = t;
        c.buildPending();
    });
}

// Runs after each of the two inline fields, so their order in the scene does not matter: the first
// call finds the other list empty and returns, the second builds.
void MeshCollider::buildPending() {
    if (pendingVertices_.empty() || pendingTriangles_.empty()) return;
    setTriangles(std::move(pendingVertices_), std::move(pendingTriangles_));
    // A moved-from vector has unspecified contents. Clearing both, even after a failed build,
    // means a later change must supply both lists again.
    pendingVertices_.clear();
    pendingTriangles_.clear();
}

}  // namespace engine
