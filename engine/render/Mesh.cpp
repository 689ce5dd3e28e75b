/*
 * Holds a mesh's vertex data and triangle indices, and derives its bounds and normals. The vertex
 * and triangle setters keep every index below the vertex count, so vertices must be set before the
 * triangles that use them. New vertices refresh the bounds at once, while normals are recomputed
 * only on request. Changes to the data end in touch().
 */
#include "engine/render/Mesh.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace engine {

void Mesh::setVertices(std::vector<glm::vec3> vertices) {
    vertices_ = std::move(vertices);
    const auto count = static_cast<std::uint32_t>(vertices_.size());
    bool outside = false;
    for (std::uint32_t index : triangles_) {
        if (index >= count) {
            outside = true;
            break;
        }
    }
    // Whole triangles are dropped, never single indices, so the rest stay in groups of three.
    // Going from 4 vertices to 3 with triangles 0 1 2 and 0 2 3 keeps only the first.
    if (outside) {
        std::vector<std::uint32_t> kept;
        for (std::size_t t = 0; t + 2 < triangles_.size(); t += 3) {
            if (triangles_[t] < count && triangles_[t + 1] < count && triangles_[t + 2] < count) {
                kept.insert(kept.end(), triangles_.begin() + static_cast<std::ptrdiff_t>(t),
                            triangles_.begin() + static_cast<std::ptrdiff_t>(t + 3));
            }
        }
        triangles_ = std::move(kept);
    }
    recalculateBounds();
    touch();
}

void Mesh::setNormals(std::vector<glm::vec3> normals) {
    normals_ = std::move(normals);
    touch();
}

void Mesh::setUvs(std::vector<glm::vec2> uvs) {
    uvs_ = std::move(uvs);
    touch();
}

void Mesh::setColors(std::vector<glm::vec4> colors) {
    colors_ = std::move(colors);
    touch();
}

// All or nothing: a false result leaves the old triangles in place. An empty list is accepted.
bool Mesh::setTriangles(std::vector<std::uint32_t> triangles) {
    if (triangles.size() % 3 != 0) {
        return false;
    }
    const auto count = vertices_.size();
    if (std::any_of(triangles.begin(), triangles.end(), [count](std::uint32_t i) { return i >= count; })) {
        return false;
    }
    triangles_ = std::move(triangles);
    touch();
    return true;
}

void Mesh::clear() {
    vertices_.clear();
    normals_.clear();
    uvs_.clear();
    colors_.clear();
    triangles_.clear();
    bounds_ = Bounds{};
    touch();
}

void Mesh::recalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = Bounds{};
        return;
    }
    // Starting from a real vertex, not zero, keeps the origin out of the box unless the mesh
    // reaches it.
    glm::vec3 lo = vertices_.front();
    glm::vec3 hi = lo;
    for (const auto& v : vertices_) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    bounds_ = Bounds::fromMinMax(lo, hi);
}

void Mesh::recalculateNormals() {
    std::vector<glm::vec3> sums(vertices_.size(), glm::vec3(0.0f));
    for (std::size_t t = 0; t + 2 < triangles_.size(); t += 3) {
        const auto a = triangles_[t], b = triangles_[t + 1], c = triangles_[t + 2];
        // Left unnormalised on purpose: its length is twice the triangle's area, so larger faces
        // weigh more in a shared vertex's normal.
        const glm::vec3 face = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
        sums[a] += face;
        sums[b] += face;
        sums[c] += face;
    }
    for (auto& n : sums) {
        const float length = glm::length(n);
        // A vertex in no triangle, or only in degenerate ones, has a zero sum; it gets straight up
        // instead of a division by zero.
        n = length > 0.0f ? n / length : glm::vec3(0.0f, 1.0f, 0.0f);
    }
    normals_ = std::move(sums);
    touch();
}

}  // namespace engine
