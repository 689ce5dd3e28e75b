#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace engine {

class Mesh;

// The one vertex layout of the scene program.
struct GlVertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec2 uv{0.0f};
    glm::vec4 color{1.0f};
};

// Vertex arrays of meshes, uploaded the first time a mesh is drawn and again when it changes.
// Entries of meshes no one holds any more are freed by collect().
class GlMeshCache {
public:
    struct Entry {
        std::weak_ptr<const Mesh> mesh;
        std::uint64_t revision = 0;
        unsigned vao = 0;
        unsigned vbo = 0;
        unsigned ebo = 0;
        int indexCount = 0;
    };

    GlMeshCache() = default;
    ~GlMeshCache();
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    // Ready to draw with glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT).
    const Entry& get(const std::shared_ptr<const Mesh>& mesh);
    void collect();
    std::size_t size() const { return entries_.size(); }

    // Sets the vertex attribute layout of GlVertex on the bound array and buffer.
    static void describeVertexLayout();
    // A mesh's vertices in the upload layout (missing attributes get their defaults; missing
    // normals are worked out from the triangles).
    static std::vector<GlVertex> vertexData(const Mesh& mesh);

private:
    static void release(Entry& entry);
    std::map<const Mesh*, Entry> entries_;
};

// A vertex buffer refilled every frame (particles, trails, glows, quads).
class GlStreamBuffer {
public:
    GlStreamBuffer();
    ~GlStreamBuffer();
    GlStreamBuffer(const GlStreamBuffer&) = delete;
    GlStreamBuffer& operator=(const GlStreamBuffer&) = delete;

    // Uploads the vertices and leaves the array bound, for glDrawArrays.
    void upload(const std::vector<GlVertex>& vertices);
    void bind() const;

private:
    unsigned vao_ = 0;
    unsigned vbo_ = 0;
    std::size_t capacity_ = 0;
};

}  // namespace engine
