#pragma once

#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class btBvhTriangleMeshShape;
class btTriangleIndexVertexArray;

namespace engine {

class Mesh;

// Triangles for a MeshCollider, with the search tree Bullet builds over them. Built once and
// shared: every collider using it (at any scale) reuses the tree.
class CollisionMesh {
public:
    // Null, with the reason in error, when the triangles are unusable (count not a multiple of
    // three, an index past the vertices, or no triangle at all).
    static std::shared_ptr<const CollisionMesh> create(std::vector<glm::vec3> vertices,
                                                       std::vector<std::uint32_t> triangles,
                                                       std::string* error = nullptr);
    // The triangles of a render mesh, built once per mesh and revision and shared while in use.
    static std::shared_ptr<const CollisionMesh> fromMesh(const std::shared_ptr<const Mesh>& mesh,
                                                         std::string* error = nullptr);
    ~CollisionMesh();
    CollisionMesh(const CollisionMesh&) = delete;
    CollisionMesh& operator=(const CollisionMesh&) = delete;

    const std::vector<glm::vec3>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& triangles() const { return triangles_; }
    std::size_t triangleCount() const { return triangles_.size() / 3; }

    btBvhTriangleMeshShape* shape() const { return shape_.get(); }

private:
    CollisionMesh() = default;

    std::vector<glm::vec3> vertices_;
    std::vector<std::uint32_t> triangles_;
    std::unique_ptr<btTriangleIndexVertexArray> arrays_;
    std::unique_ptr<btBvhTriangleMeshShape> shape_;
};

}  // namespace engine
