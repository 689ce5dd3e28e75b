/*
 * Uploads meshes to OpenGL buffers and reuses them until the mesh's revision changes. get() finds
 * an entry by mesh address and, when it is new or stale, refills it with the interleaved vertices
 * vertexData() builds. Entries hold their meshes weakly, so collect() can release the buffers of
 * those that are gone. GlStreamBuffer shares the vertex layout for data replaced on each upload.
 * The destructors call GL too, so the context must still be current when these objects go.
 */
#include "engine/gl/GlMeshCache.h"

#include "engine/render/Mesh.h"

#include <epoxy/gl.h>
#include <glm/geometric.hpp>

#include <cstddef>

namespace engine {

GlMeshCache::~GlMeshCache() {
    for (auto& [key, entry] : entries_) release(entry);
}

void GlMeshCache::release(Entry& entry) {
    if (entry.ebo != 0) glDeleteBuffers(1, &entry.ebo);
    if (entry.vbo != 0) glDeleteBuffers(1, &entry.vbo);
    if (entry.vao != 0) glDeleteVertexArrays(1, &entry.vao);
    entry.vao = entry.vbo = entry.ebo = 0;
}

// The layout is recorded in the bound vertex array and points into the buffer bound to
// GL_ARRAY_BUFFER, so both must be bound before the call.
void GlMeshCache::describeVertexLayout() {
    const auto stride = static_cast<GLsizei>(sizeof(GlVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GlVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GlVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GlVertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GlVertex, color)));
}

std::vector<GlVertex> GlMeshCache::vertexData(const Mesh& mesh) {
    const auto& positions = mesh.vertices();
    std::vector<GlVertex> out(positions.size());
    std::vector<glm::vec3> normals;
    if (mesh.hasNormals()) {
        normals = mesh.normals();
    } else {
        normals.assign(positions.size(), glm::vec3(0.0f));
        const auto& tris = mesh.triangles();
        for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
            // The cross product is left unnormalized: its length is twice the triangle's area, so
            // larger triangles weigh more in a shared vertex's normal.
            const glm::vec3 n = glm::cross(positions[tris[i + 1]] - positions[tris[i]], positions[tris[i + 2]] - positions[tris[i]]);
            for (std::size_t k = 0; k < 3; ++k) normals[tris[i + k]] += n;
        }
        // A vertex that no triangle uses, or whose sum cancels out, has no direction to normalize
        // and gets straight up instead.
        for (auto& n : normals) n = glm::length(n) > 0.0f ? glm::normalize(n) : glm::vec3(0.0f, 1.0f, 0.0f);
    }
    for (std::size_t i = 0; i < positions.size(); ++i) {
        out[i].position = positions[i];
        out[i].normal = normals[i];
        if (mesh.hasUvs()) out[i].uv = mesh.uvs()[i];
        if (mesh.hasColors()) out[i].color = mesh.colors()[i];
    }
    return out;
}

const GlMeshCache::Entry& GlMeshCache::get(const std::shared_ptr<const Mesh>& mesh) {
    Entry& entry = entries_[mesh.get()];
    // A mesh freed and another made at the same address must not reuse the old upload.
    const bool same = entry.vao != 0 && entry.mesh.lock() == mesh;
    if (same && entry.revision == mesh->revision()) return entry;
    // A stale entry keeps its GL names and only has its contents refilled.
    if (entry.vao == 0) {
        glGenVertexArrays(1, &entry.vao);
        glGenBuffers(1, &entry.vbo);
        glGenBuffers(1, &entry.ebo);
    }
    entry.mesh = mesh;
    entry.revision = mesh->revision();
    const std::vector<GlVertex> vertices = vertexData(*mesh);
    glBindVertexArray(entry.vao);
    glBindBuffer(GL_ARRAY_BUFFER, entry.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(GlVertex)), vertices.data(),
                 GL_STATIC_DRAW);
    describeVertexLayout();
    // The element buffer binding is part of the vertex array's state, so this must happen while
    // the entry's vertex array is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.ebo);
    const auto& tris = mesh->triangles();
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(tris.size() * sizeof(std::uint32_t)), tris.data(),
                 GL_STATIC_DRAW);
    entry.indexCount = static_cast<int>(tris.size());
    return entry;
}

void GlMeshCache::collect() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.mesh.expired()) {
            // The GL names must be deleted before the erase drops the entry that holds them.
            release(it->second);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

GlStreamBuffer::GlStreamBuffer() {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The attributes refer to the buffer object, not its storage, so they stay valid when upload()
    // reallocates it.
    GlMeshCache::describeVertexLayout();
}

GlStreamBuffer::~GlStreamBuffer() {
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

void GlStreamBuffer::bind() const { glBindVertexArray(vao_); }

void GlStreamBuffer::upload(const std::vector<GlVertex>& vertices) {
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const std::size_t bytes = vertices.size() * sizeof(GlVertex);
    // Storage grows to twice the need and does not shrink: at a capacity of 1000 bytes, an upload
    // of 1200 reallocates to 2400, and a later one of 2000 fits.
    if (bytes > capacity_) {
        capacity_ = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices.data());
}

}  // namespace engine
