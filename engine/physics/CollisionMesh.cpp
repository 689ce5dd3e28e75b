/*
 * Checks triangle data, hands it to Bullet by pointer and builds a search tree over it. All
 * building happens in create; fromMesh puts a cache in front of it, so that colliders of one
 * render mesh share the result. The cache holds weak pointers only, so a built mesh lives just as
 * long as its users.
 */
#include "engine/physics/CollisionMesh.h"

#include "engine/render/Mesh.h"

#include <btBulletDynamicsCommon.h>

#include <map>

namespace engine {

// Defined here because the unique_ptr members need the complete Bullet types to delete them. The
// shape is declared after the arrays it points into, so it is destroyed before them.
CollisionMesh::~CollisionMesh() = default;

std::shared_ptr<const CollisionMesh> CollisionMesh::create(std::vector<glm::vec3> vertices,
                                                           std::vector<std::uint32_t> triangles, std::string* error) {
    auto fail = [&](const std::string& what) {
        if (error) *error = what;
        return std::shared_ptr<const CollisionMesh>();
    };
    if (triangles.empty()) return fail("a collision mesh needs at least one triangle");
    if (triangles.size() % 3 != 0) return fail("the triangle index count " + std::to_string(triangles.size()) +
                                               " is not a multiple of three");
    // Bullet reads through raw pointers without this check: with 4 vertices, index 3 passes and 4
    // is refused.
    for (std::uint32_t index : triangles) {
        if (index >= vertices.size())
            return fail("triangle index " + std::to_string(index) + " is past the " + std::to_string(vertices.size()) +
                        " vertices");
    }
    std::shared_ptr<CollisionMesh> mesh(new CollisionMesh());
    // The vectors move to their final place before their addresses are taken. Bullet keeps those
    // pointers and copies nothing, so neither vector may be resized afterwards.
    mesh->vertices_ = std::move(vertices);
    mesh->triangles_ = std::move(triangles);

    btIndexedMesh part;
    part.m_numTriangles = static_cast<int>(mesh->triangles_.size() / 3);
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(mesh->triangles_.data());
    part.m_triangleIndexStride = 3 * sizeof(std::uint32_t);
    part.m_indexType = PHY_INTEGER;
    part.m_numVertices = static_cast<int>(mesh->vertices_.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(mesh->vertices_.data());
    part.m_vertexStride = sizeof(glm::vec3);
    part.m_vertexType = PHY_FLOAT;
    mesh->arrays_ = std::make_unique<btTriangleIndexVertexArray>();
    mesh->arrays_->addIndexedMesh(part, PHY_INTEGER);
    mesh->shape_ = std::make_unique<btBvhTriangleMeshShape>(mesh->arrays_.get(), true, true);
    return mesh;
}

std::shared_ptr<const CollisionMesh> CollisionMesh::fromMesh(const std::shared_ptr<const Mesh>& mesh,
                                                             std::string* error) {
    if (!mesh) {
        if (error) *error = "no mesh";
        return nullptr;
    }
    struct Cached {
        std::weak_ptr<const Mesh> mesh;
        std::uint64_t revision = 0;
        std::weak_ptr<const CollisionMesh> built;
    };
    static std::map<const Mesh*, Cached> cache;
    // The key is a bare address, which a new mesh may reuse after an old one is freed, so dead
    // entries go before the lookup.
    for (auto it = cache.begin(); it != cache.end();) {
        it = (it->second.mesh.expired() || it->second.built.expired()) ? cache.erase(it) : std::next(it);
    }
    auto found = cache.find(mesh.get());
    if (found != cache.end() && found->second.revision == mesh->revision()) {
        if (auto built = found->second.built.lock()) return built;
    }
    auto built = create(mesh->vertices(), mesh->triangles(), error);
    // A rebuild for a newer revision overwrites the old entry, while colliders holding the earlier
    // result keep it. Failures are not cached.
    if (built) cache[mesh.get()] = Cached{mesh, mesh->revision(), built};
    return built;
}

}  // namespace engine
