/*
 * Merges the direct children's meshes into one mesh per shared material, once at start. Children
 * are first grouped by material, then each group's vertices are converted into this object's space
 * and joined. Later movement of a child does not reach the merged mesh.
 */
#include "level/scenery/StaticBatch.h"

#include "level/scenery/MeshChild.h"

#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace level {

void StaticBatch::start() {
    struct Batch {
        std::shared_ptr<engine::Material> material;
        std::vector<engine::MeshRenderer*> members;
    };
    std::vector<Batch> byMaterial;
    // This loop ends before any batch is added as a child, so the list does not change while it is
    // walked and batches are not gathered themselves.
    for (engine::Transform* child : transform().children()) {
        engine::SceneObject& object = child->sceneObject();
        auto* filter = object.getComponent<engine::MeshFilter>();
        auto* renderer = object.getComponent<engine::MeshRenderer>();
        if (!object.activeInHierarchy() || !filter || !filter->mesh() || !renderer || !renderer->enabled()) continue;
        Batch* batch = nullptr;
        for (Batch& b : byMaterial) {
            // Compares pointers, so two separate materials with equal settings stay in separate
            // batches.
            if (b.material == renderer->sharedMaterial()) batch = &b;
        }
        if (!batch) batch = &byMaterial.emplace_back(Batch{renderer->sharedMaterial(), {}});
        batch->members.push_back(renderer);
    }
    const glm::mat4 toLocal = transform().worldToLocalMatrix();
    for (const Batch& batch : byMaterial) {
        // A lone mesh gains nothing from merging and keeps its own renderer.
        if (batch.members.size() < 2) continue;
        std::vector<glm::vec3> points, normals;
        std::vector<glm::vec2> uvs;
        std::vector<glm::vec4> colors;
        std::vector<std::uint32_t> triangles;
        // An attribute is kept where every member has it; the others fall back to the defaults.
        bool withNormals = true, withUvs = true, withColors = true;
        for (const engine::MeshRenderer* r : batch.members) {
            const engine::Mesh& m = *r->getComponent<engine::MeshFilter>()->mesh();
            withNormals = withNormals && m.hasNormals();
            withUvs = withUvs && m.hasUvs();
            withColors = withColors && m.hasColors();
        }
        for (engine::MeshRenderer* r : batch.members) {
            const engine::Mesh& m = *r->getComponent<engine::MeshFilter>()->mesh();
            const glm::mat4 place = toLocal * r->transform().localToWorldMatrix();
            // The inverse transpose keeps normals perpendicular under uneven scale: scaling x by 2
            // turns (1, 1, 0) into (0.5, 1, 0), which is then normalized.
            const glm::mat3 turn = glm::transpose(glm::inverse(glm::mat3(place)));
            // Indices shift by the points already added: after a first member of 4 points, the
            // second's index 2 becomes 6. It must be read before this member's points go in.
            const auto base = static_cast<std::uint32_t>(points.size());
            for (std::size_t i = 0; i < m.vertices().size(); ++i) {
                points.push_back(glm::vec3(place * glm::vec4(m.vertices()[i], 1.0f)));
                if (withNormals) normals.push_back(glm::normalize(turn * m.normals()[i]));
                if (withUvs) uvs.push_back(m.uvs()[i]);
                if (withColors) colors.push_back(m.colors()[i]);
            }
            for (const std::uint32_t t : m.triangles()) triangles.push_back(base + t);
            // Off once its geometry is copied, or the prop would be drawn twice.
            r->setEnabled(false);
        }
        auto mesh = std::make_shared<engine::Mesh>(sceneObject().name() + " batch " + std::to_string(batches + 1));
        mesh->setVertices(std::move(points));
        mesh->setNormals(std::move(normals));
        mesh->setUvs(std::move(uvs));
        mesh->setColors(std::move(colors));
        mesh->setTriangles(std::move(triangles));
        addMeshChild(*this, "Batch" + std::to_string(++batches), std::move(mesh), batch.material);
    }
}

}  // namespace level
