#pragma once

#include "engine/DataFolder.h"
#include "engine/render/Mesh.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>

namespace engine {

// Reads meshes from Wavefront OBJ files in the data folder ("Meshes/star" finds
// "Meshes/star.obj"). Understood: positions `v x y z` with an optional colour `v x y z r g b`
// (0..1), texture coordinates `vt u v`, normals `vn x y z`, and faces `f` of three or more
// corners in any of the forms `v`, `v/vt`, `v//vn`, `v/vt/vn`, with 1-based or negative
// (relative) indices; polygons are split into a fan of triangles. Object, group, smoothing and
// material statements are skipped. Positions are in the engine's axes and faces wind so that
// (b - a) × (c - a) points out, as Mesh::recalculateNormals has it.
//
// A mesh may have a coarser far look beside it ("Meshes/star.far.obj"), attached as its
// farLook() when the mesh is loaded.
//
// Every face corner must name a normal or none does (then the normals are calculated), and
// the same for texture coordinates; colours are on every position or on none. Anything else
// refuses the file with an error naming it and the line.
class ObjMeshLoader {
public:
    explicit ObjMeshLoader(DataFolder folder) : folder_(std::move(folder)) {}

    // Null (and the reason as "<file>:<line>: <what>") when the text is not a mesh we read.
    static std::shared_ptr<Mesh> parse(std::string_view text, const std::string& file, std::string& error);

    // Null when there is no such file or it is refused (the caller reports it in its own words).
    std::shared_ptr<Mesh> tryLoad(const std::string& path, std::string& error) const;
    // A placeholder (a small magenta cube) when the mesh is missing or refused; each such path
    // is logged once.
    std::shared_ptr<Mesh> load(const std::string& path);

    static std::shared_ptr<Mesh> makePlaceholder(const std::string& name);

private:
    void attachFarLook(Mesh& mesh, const std::string& path) const;

    DataFolder folder_;
    std::unordered_set<std::string> reported_;
};

}  // namespace engine
