/*
 * Splits one mesh into square tiles on the x-z plane at start and gives each tile its own child
 * object. A first pass sorts whole triangles into a map by tile, then a second builds a compact
 * mesh per tile from just the points it uses. Without a mesh, a renderer or a positive tile size,
 * an error is logged and the object goes on drawing as before.
 */
#include "level/scenery/GroundTiles.h"

#include "level/scenery/MeshChild.h"

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace level {

void GroundTiles::registerFields(engine::FieldList<GroundTiles>& f) { f.field("tileSize", &GroundTiles::tileSize); }

void GroundTiles::start() {
    auto* filter = getComponent<engine::MeshFilter>();
    auto* renderer = getComponent<engine::MeshRenderer>();
    const engine::Mesh* mesh = filter ? filter->mesh() : nullptr;
    if (!mesh || !renderer) {
        engine::Log::error("GroundTiles on '" + sceneObject().name() + "' has no mesh and renderer to split");
        return;
    }
    // Written as a negation so that NaN is refused along with zero and negative sizes; the
    // divisions below rely on it.
    if (!(tileSize > 0.0f)) {
        engine::Log::error("GroundTiles on '" + sceneObject().name() + "': tileSize must be above 0");
        return;
    }
    const auto& points = mesh->vertices();
    const auto& corners = mesh->triangles();
    const glm::vec3 low = mesh->bounds().min();
    // Triangles by tile, in the mesh's order within each tile.
    std::map<std::pair<int, int>, std::vector<std::uint32_t>> byTile;
    for (std::size_t t = 0; t + 2 < corners.size(); t += 3) {
        const glm::vec3 centre = (points[corners[t]] + points[corners[t + 1]] + points[corners[t + 2]]) / 3.0f;
        // Counted from the mesh's low corner, so indices start at 0: with low.x -1000, tileSize
        // 600 and a centre at x 250, 1250 / 600 gives tile 2.
        const std::pair<int, int> tile{static_cast<int>(std::floor((centre.x - low.x) / tileSize)),
                                       static_cast<int>(std::floor((centre.z - low.z) / tileSize))};
        auto& list = byTile[tile];
        list.insert(list.end(), {corners[t], corners[t + 1], corners[t + 2]});
    }
    const bool normals = mesh->hasNormals(), uvs = mesh->hasUvs(), colors = mesh->hasColors();
    // Maps a point of the whole mesh to its index in the current tile; the maximum value marks one
    // not copied yet.
    std::vector<std::uint32_t> remap(points.size(), std::numeric_limits<std::uint32_t>::max());
    for (const auto& [tile, list] : byTile) {
        std::vector<glm::vec3> v, n;
        std::vector<glm::vec2> uv;
        std::vector<glm::vec4> c;
        std::vector<std::uint32_t> triangles;
        triangles.reserve(list.size());
        for (const std::uint32_t i : list) {
            if (remap[i] == std::numeric_limits<std::uint32_t>::max()) {
                remap[i] = static_cast<std::uint32_t>(v.size());
                v.push_back(points[i]);
                if (normals) n.push_back(mesh->normals()[i]);
                if (uvs) uv.push_back(mesh->uvs()[i]);
                if (colors) c.push_back(mesh->colors()[i]);
            }
            triangles.push_back(remap[i]);
        }
        // Clears just the entries this tile used, ready for the next one, which needs its own copy
        // of any point on the shared edge.
        for (const std::uint32_t i : list) remap[i] = std::numeric_limits<std::uint32_t>::max();
        const std::string name = sceneObject().name() + "Tile" + std::to_string(tile.first) + "_" + std::to_string(tile.second);
        auto part = std::make_shared<engine::Mesh>(mesh->name() + " tile " + std::to_string(tile.first) + " " +
                                                   std::to_string(tile.second));
        part->setVertices(std::move(v));
        part->setNormals(std::move(n));
        part->setUvs(std::move(uv));
        part->setColors(std::move(c));
        part->setTriangles(std::move(triangles));
        addMeshChild(*this, name, std::move(part), renderer->sharedMaterial());
        ++tiles;
    }
    // Left to the end, once the tiles exist; left on, it would draw the ground a second time.
    renderer->setEnabled(false);
}

}  // namespace level
