#pragma once

#include "engine/physics/Collider.h"
#include "engine/physics/CollisionMesh.h"

#include <memory>

namespace engine {

// A static triangle surface (ground, walls, tunnels). Its triangles come from a mesh resource
// ("mesh" in a scene file), from triangles given in code or inline in the scene ("vertices" and
// "triangles"), or else from the object's MeshFilter when the collider is created. On an object
// with a dynamic body it does not carry the mass: it moves with the body like a kinematic collider.
class MeshCollider : public Collider {
public:
    const std::shared_ptr<const CollisionMesh>& mesh() const { return mesh_; }
    void setMesh(std::shared_ptr<const CollisionMesh> mesh);
    // Builds the mesh from triangles; false (with an error in the log, the old mesh kept) when
    // they are unusable.
    bool setTriangles(std::vector<glm::vec3> vertices, std::vector<std::uint32_t> triangles);
    // The same from a render mesh (shared with other colliders of that mesh).
    bool setMesh(const std::shared_ptr<const Mesh>& mesh);

    btCollisionShape* createShape(const glm::vec3& scale) const override;
    bool canCarryMass() const override { return false; }
    static void registerFields(FieldList<MeshCollider>& fields);

protected:
    void awake() override;

private:
    void buildPending();

    std::shared_ptr<const CollisionMesh> mesh_;
    std::vector<glm::vec3> pendingVertices_;
    std::vector<std::uint32_t> pendingTriangles_;
};

}  // namespace engine
