/*
 * Checks the mesh loader at two levels. The static parse turns text into a mesh, or returns null
 * and fills an error string that starts with file and line. A loader built on a temporary data
 * folder adds path lookup, placeholder meshes, far looks and logging. Tests of the second kind
 * write their files first, then load through the loader and compare both the mesh and the captured
 * log.
 */
#include "engine/LogCapture.h"
#include "engine/render/ObjMeshLoader.h"

#include "engine/TempDataFolder.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <string>

using namespace engine;

namespace {

// A coloured quad split by the loader, sharing two corners, plus a triangle that reuses a
// position with another texture coordinate (so it must become a vertex of its own).
const char* const QUAD = R"(# a test quad
mtllib scene.mtl
o Quad
v 0 0 0 1 0 0
v 1 0 0 0 1 0
v 1 0 1 0 0 1
v 0 0 1 1 1 1
vt 0 0
vt 1 0
vt 1 1
vt 0 1
vt 0.5 0.5
vn 0 2 0
usemtl plain
s off
f 1/1/1 4/4/1 3/3/1 2/2/1
f -4/5/-1 -1/4/-1 -2/3/-1
)";

// Vertices are numbered in the order their corners first appear. The first face lists positions 1,
// 4, 3, 2, which become vertices 0 to 3 and split as a fan into 0 1 2 and 0 2 3. In the second
// face, -4 counts back from the four positions to position 1; with texture coordinate 5 it is a
// new combination, so vertex 4. The other two corners match vertices 1 and 2.
TEST(ObjMeshLoader, ReadsPolygonsColoursAndSharedCorners) {
    std::string error;
    const auto mesh = ObjMeshLoader::parse(QUAD, "Meshes/quad.obj", error);
    ASSERT_NE(mesh, nullptr) << error;
    EXPECT_EQ(mesh->triangleCount(), 3u);
    // Four corners of the quad, plus position 1 again with texture coordinate 5.
    ASSERT_EQ(mesh->vertices().size(), 5u);
    ASSERT_TRUE(mesh->hasNormals() && mesh->hasUvs() && mesh->hasColors());
    EXPECT_EQ(mesh->triangles(), (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3, 4, 1, 2}));
    EXPECT_EQ(mesh->vertices()[1], glm::vec3(0, 0, 1));
    EXPECT_EQ(mesh->colors()[1], glm::vec4(1, 1, 1, 1));
    EXPECT_EQ(mesh->uvs()[4], glm::vec2(0.5f, 0.5f));
    EXPECT_EQ(mesh->vertices()[4], mesh->vertices()[0]);
    // Normals are made unit length.
    EXPECT_EQ(mesh->normals()[0], glm::vec3(0, 1, 0));
    EXPECT_EQ(mesh->bounds().size(), glm::vec3(1, 0, 1));
}

// Here a is the origin, b is (0, 0, 1) and c is (1, 0, 0), so the cross product is (0, 1, 0) and y
// must come out as 1.
TEST(ObjMeshLoader, CalculatesNormalsWhenTheFileHasNone) {
    std::string error;
    // Wound so that (b - a) x (c - a) points up.
    const auto mesh = ObjMeshLoader::parse("v 0 0 0\nv 0 0 1\nv 1 0 0\nf 1 2 3\n", "Meshes/t.obj", error);
    ASSERT_NE(mesh, nullptr) << error;
    ASSERT_TRUE(mesh->hasNormals());
    EXPECT_FALSE(mesh->hasUvs());
    EXPECT_FALSE(mesh->hasColors());
    EXPECT_FLOAT_EQ(mesh->normals()[0].y, 1.0f);
}

TEST(ObjMeshLoader, RefusesBadFilesNamingFileAndLine) {
    struct Case {
        const char* text;
        // Compared as the start of the error, so an entry may stop early and leave the rest of the
        // wording open.
        const char* message;
    };
    const Case cases[] = {
        {"v 0 0 0\nv 1 0 0\nf 1 2 3\n", "Meshes/bad.obj:3: position index 3 is outside the 2 positions so far"},
        {"v 0 0 0\nv 1 0 0\nv 1 1 0\nf 0 1 2\n", "Meshes/bad.obj:4: position index 0 is outside"},
        {"v 0 0 0\nv 1 0 0\nv 1 1 0\nf -4 1 2\n", "Meshes/bad.obj:4: position index -4 is outside"},
        {"v 0 0 0\nv 1 0 0\nf 1 2\n", "Meshes/bad.obj:3: a face needs at least three corners"},
        {"v 0 0 zero\n", "Meshes/bad.obj:1: \"zero\" is not a number"},
        {"v 0 0 nan\n", "Meshes/bad.obj:1: \"nan\" is not a number"},
        {"v 0 0\n", "Meshes/bad.obj:1: a position needs x y z or x y z r g b"},
        {"v 0 0 0\nv 1 0 0 1 1 1\n", "Meshes/bad.obj:2: a colour on this position but not on the ones before"},
        {"v 0 0 0 0.5 0.5 2\n", "Meshes/bad.obj:1: colour components go from 0 to 1"},
        {"vn 0 0 0\n", "Meshes/bad.obj:1: a normal of length zero"},
        {"\n\nv 0 0 0\nv 1 0 0\nv 1 1 0\nvt 0 0\nf 1/1 2/1 3\n",
         "Meshes/bad.obj:7: a face corner without a texture coordinate, but earlier corners have one"},
        {"v 0 0 0\nv 1 0 0\nv 1 1 0\nvn 0 0 1\nf 1 2//1 3//1\n",
         "Meshes/bad.obj:5: a face corner with a normal, but earlier corners have none"},
        {"v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1/1 2 3\n", "Meshes/bad.obj:4: texture coordinate index 1 is outside the 0"},
        {"v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1/x 2 3\n", "Meshes/bad.obj:4: \"x\" is not an index"},
        {"v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1/1/1/1 2 3\n", "Meshes/bad.obj:4: face corner \"1/1/1/1\" has too many parts"},
        {"v 0 0 0\r\nl 1 2\r\n", "Meshes/bad.obj:2: unknown statement \"l\""},
        {"# nothing but a comment\nv 0 0 0\n", "Meshes/bad.obj: holds no faces"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(ObjMeshLoader::parse(c.text, "Meshes/bad.obj", error), nullptr) << c.text;
        // With a start position of 0, rfind can match only at the very beginning, which makes this
        // a prefix test. An error left empty fails it too.
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << "got: " << error << "\nfor:\n" << c.text;
    }
}

TEST(ObjMeshLoader, LoadsByPathAndShowsAPlaceholderForMissingOrBrokenFiles) {
    TempDataFolder data;
    data.write("Meshes/star.obj", "v 0 0 0\nv 0 1 0\nv 1 0 0\nf 1 2 3\n");
    data.write("Meshes/broken.obj", "v 0 0 0\nf 1 1\n");
    ObjMeshLoader loader{DataFolder(data.path())};
    LogCapture log;

    const auto star = loader.load("Meshes/star");
    EXPECT_EQ(star->name(), "Meshes/star");
    EXPECT_EQ(star->triangleCount(), 1u);
    EXPECT_EQ(loader.load("Meshes/star.obj")->triangleCount(), 1u);
    // Nothing has been reported up to here, so the total of two further down belongs to the
    // missing and the broken file.
    EXPECT_EQ(log.count(LogLevel::Error), 0);

    const auto missing = loader.load("Meshes/nothing");
    EXPECT_EQ(missing->triangleCount(), 12u);
    EXPECT_EQ(missing->colors().front(), glm::vec4(1, 0, 1, 1));
    // A repeated request for the same path, which must not add a second error to the total checked
    // below.
    loader.load("Meshes/nothing");
    EXPECT_TRUE(log.contains(LogLevel::Error, "Missing mesh, drawn as a placeholder: Meshes/nothing"));

    EXPECT_EQ(loader.load("Meshes/broken")->triangleCount(), 12u);
    EXPECT_TRUE(log.contains(LogLevel::Error, "Meshes/broken.obj:2: a face needs at least three corners"));
    // Each missing or broken path once.
    EXPECT_EQ(log.count(LogLevel::Error), 2);

    // The placeholder's faces point out, like every mesh the engine draws.
    const auto& v = missing->vertices();
    const auto& t = missing->triangles();
    for (std::size_t i = 0; i < t.size(); i += 3) {
        // The cross product of two edges gives the side the triangle faces. The corner's own
        // position serves as the outward direction, which works for a shape built around the
        // origin; a positive dot product means both point the same way.
        const glm::vec3 face = glm::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
        EXPECT_GT(glm::dot(face, v[t[i]]), 0.0f) << "triangle " << i / 3;
    }
}

TEST(ObjMeshLoader, AttachesTheFarLookBesideAMeshAndDrawsTheMeshAloneWhenItIsBroken) {
    TempDataFolder data;
    const std::string quad = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf 1 2 3 4\n";
    // The extra face gives the near mesh three triangles against two in the far one, so the counts
    // below tell which of them was loaded.
    data.write("Meshes/tree.obj", quad + "f 1 3 4\n");
    data.write("Meshes/tree.far.obj", quad);
    data.write("Meshes/bush.obj", quad);
    data.write("Meshes/bush.far.obj", "v 0 0 0\nf 1 1\n");
    data.write("Meshes/rock.obj", quad);
    ObjMeshLoader loader{DataFolder(data.path())};
    LogCapture log;

    for (const char* path : {"Meshes/tree", "Meshes/tree.obj"}) {
        const auto tree = loader.load(path);
        ASSERT_NE(tree->farLook(), nullptr) << path;
        EXPECT_EQ(tree->triangleCount(), 3u);
        EXPECT_EQ(tree->farLook()->triangleCount(), 2u);
        EXPECT_EQ(tree->farLook()->name(), "Meshes/tree.far");
    }
    EXPECT_EQ(loader.load("Meshes/rock")->farLook(), nullptr);
    // A mesh with no far file beside it, like the rock, is a normal case and must stay silent.
    EXPECT_EQ(log.count(LogLevel::Warning) + log.count(LogLevel::Error), 0);

    const auto bush = loader.load("Meshes/bush");
    EXPECT_EQ(bush->triangleCount(), 2u) << "the mesh itself is not refused";
    EXPECT_EQ(bush->farLook(), nullptr);
    EXPECT_TRUE(log.contains(LogLevel::Warning, "Meshes/bush.far.obj:2: a face needs at least three corners"));
    // A far look that cannot be read costs a warning, not an error, because the mesh itself still
    // draws.
    EXPECT_EQ(log.count(LogLevel::Error), 0);
}

}  // namespace
