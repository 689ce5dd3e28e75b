/*
 * Draws the dots as one mesh on a child object, four vertices per dot. init() builds or rebuilds
 * the whole row, setPage() then rewrites the texture coordinates of just two dots, and hide()
 * switches the child off until the next init(). Before the first init() the page count is 0, so
 * setPage() refuses every page.
 */
#include "menu/paging/PageDots.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace menu {

// The corners run bottom left, bottom right, top left, top right, the same order in which init()
// adds the vertices. uvs must already hold four entries for this dot.
void PageDots::setDotUvs(std::vector<glm::vec2>& uvs, int dot, bool highlighted) const {
    const float u0 = highlighted ? 0.5f : 0.0f;
    const auto i = static_cast<std::size_t>(dot) * 4;
    uvs[i + 0] = {u0, 0.0f};
    uvs[i + 1] = {u0 + 0.5f, 0.0f};
    uvs[i + 2] = {u0, 1.0f};
    uvs[i + 3] = {u0 + 0.5f, 1.0f};
}

void PageDots::init(int count, int current) {
    // The child can be destroyed apart from this component; it is then built anew with a fresh
    // mesh. The material is applied only here, so a later change of it does not reach an existing
    // child.
    if (!dotsObject || dotsObject->isDestroyed()) {
        dotsObject = &engine().createObject("DotsMesh", &transform());
        dotsObject->transform().setLocalPosition({0.0f, 0.0f, 0.0f});
        mesh = std::make_shared<engine::Mesh>("PageDots");
        dotsObject->addComponent<engine::MeshFilter>()->setMesh(mesh);
        auto* renderer = dotsObject->addComponent<engine::MeshRenderer>();
        if (material) renderer->setSharedMaterial(material.shared());
    } else {
        dotsObject->setActive(true);
        // Emptied before refilling, since a shorter row would otherwise leave old triangles
        // pointing past its vertices.
        mesh->clear();
    }
    // A negative count gives an empty row. current is stored unchecked: outside the row it simply
    // highlights no dot.
    pageCount = std::max(0, count);
    currentPage = current;
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec2> uvs(static_cast<std::size_t>(pageCount) * 4);
    std::vector<std::uint32_t> triangles;
    for (int i = 0; i < pageCount; ++i) {
        // Dots are one unit wide and centred on the object: three of them start at -1.5, -0.5 and
        // 0.5 and end at 1.5.
        const float x = static_cast<float>(i) - static_cast<float>(pageCount) / 2.0f;
        const auto base = static_cast<std::uint32_t>(vertices.size());
        vertices.insert(vertices.end(), {{x, -0.5f, 0.0f}, {x + 1.0f, -0.5f, 0.0f}, {x, 0.5f, 0.0f}, {x + 1.0f, 0.5f, 0.0f}});
        // Both triangles wind the same way, so the whole dot faces one side.
        triangles.insert(triangles.end(), {base, base + 2, base + 1, base + 1, base + 2, base + 3});
        setDotUvs(uvs, i, i == current);
    }
    mesh->setVertices(std::move(vertices));
    mesh->setUvs(std::move(uvs));
    mesh->setTriangles(std::move(triangles));
    mesh->recalculateNormals();
    mesh->recalculateBounds();
}

void PageDots::hide() {
    if (dotsObject && !dotsObject->isDestroyed()) dotsObject->setActive(false);
}

bool PageDots::isVisible() const { return dotsObject && !dotsObject->isDestroyed() && dotsObject->activeSelf(); }

void PageDots::setPage(int page) {
    if (page < 0 || page >= pageCount) {
        engine::Log::error("Trying to set an invalid page: " + std::to_string(page) + " (page count: " + std::to_string(pageCount) + ")");
        return;
    }
    if (page == currentPage || !mesh) return;
    std::vector<glm::vec2> uvs = mesh->uvs();
    // The old page may lie outside the row after init(), and then there is no dot to turn back to
    // normal.
    if (currentPage >= 0 && currentPage < pageCount) setDotUvs(uvs, currentPage, false);
    setDotUvs(uvs, page, true);
    mesh->setUvs(std::move(uvs));
    currentPage = page;
}

}  // namespace menu
