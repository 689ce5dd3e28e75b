// Builds the meshes of the level objects and the scenery as Wavefront OBJ files.
//
// make_meshes <output folder>
//   writes Meshes/<name>.obj under the output folder, and Meshes/<name>.far.obj for the
//   meshes that have a coarser look for a distance.
//
// The files use the engine's axes (+X right, +Y up, +Z forward) and wind every face so that
// (b - a) × (c - a) points out of the surface, as Mesh::recalculateNormals has it. Each vertex
// carries a colour (the `v x y z r g b` extension), so one untextured material shows a prop in
// its own colours; uvs are there for materials that add a texture. Sizes are about one unit
// (docs/content.md lists them); level scenes scale the objects to the course.

#include "ContentKit.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <functional>
#include <map>
#include <sstream>

using glm::vec2;
using glm::vec3;
using kit::PI;

namespace {

float len2(float x, float y) { return std::sqrt(x * x + y * y); }
vec3 scale3(vec3 c, float k) { return glm::clamp(c * k, vec3(0), vec3(1)); }

vec3 colour(int hex) {
    return {static_cast<float>((hex >> 16) & 255) / 255.0f, static_cast<float>((hex >> 8) & 255) / 255.0f,
            static_cast<float>(hex & 255) / 255.0f};
}

struct Vertex {
    vec3 position;
    vec3 normal;
    vec2 uv;
    vec3 colour;
};

class Builder {
public:
    std::uint32_t vertex(vec3 p, vec3 n, vec2 uv, vec3 c) {
        const float length = glm::length(n);
        vertices_.push_back({p, length > 0 ? n / length : vec3(0, 1, 0), uv, c});
        return static_cast<std::uint32_t>(vertices_.size() - 1);
    }

    // The winding follows the vertex normals: a triangle whose face points against them is
    // turned round, so every builder below can list corners in either order.
    void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const vec3 face = glm::cross(vertices_[b].position - vertices_[a].position,
                                     vertices_[c].position - vertices_[a].position);
        if (glm::length(face) < 1e-9f) return;  // degenerate
        const vec3 normals = vertices_[a].normal + vertices_[b].normal + vertices_[c].normal;
        if (glm::dot(face, normals) < 0) std::swap(b, c);
        triangles_.insert(triangles_.end(), {a, b, c});
    }
    void quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        triangle(a, b, c);
        triangle(a, c, d);
    }

    // A flat-shaded polygon, fanned from its centroid (so convex or star-shaped around it).
    void flatPolygon(const std::vector<vec3>& corners, vec3 c, vec3 outward) {
        vec3 normal(0);
        for (std::size_t i = 1; i + 1 < corners.size(); ++i) {
            normal += glm::cross(corners[i] - corners[0], corners[i + 1] - corners[0]);
        }
        if (glm::dot(normal, outward) < 0) normal = -normal;
        vec3 centre(0);
        for (const auto& p : corners) centre += p;
        centre /= static_cast<float>(corners.size());
        const std::uint32_t mid = vertex(centre, normal, {0.5f, 0.5f}, c);
        std::vector<std::uint32_t> ring;
        for (const auto& p : corners) ring.push_back(vertex(p, normal, planarUv(p, normal), c));
        for (std::size_t i = 0; i < ring.size(); ++i) triangle(mid, ring[i], ring[(i + 1) % ring.size()]);
    }

    void append(const Builder& other, const glm::mat4& m = glm::mat4(1.0f)) {
        const auto base = static_cast<std::uint32_t>(vertices_.size());
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(m)));
        for (Vertex v : other.vertices_) {
            v.position = vec3(m * glm::vec4(v.position, 1.0f));
            v.normal = glm::normalize(normalMatrix * v.normal);
            vertices_.push_back(v);
        }
        for (std::uint32_t i : other.triangles_) triangles_.push_back(base + i);
    }

    template <typename Change> void remap(Change change) {
        for (auto& v : vertices_) change(v);
    }

    std::size_t triangleCount() const { return triangles_.size() / 3; }

    std::string obj(const std::string& name, const std::string& what) const {
        std::ostringstream out;
        auto num = [](float f) {
            char buffer[32];
            std::snprintf(buffer, sizeof buffer, "%.5f", static_cast<double>(f));
            std::string s = buffer;
            if (s == "-0.00000") s = "0.00000";
            return s;
        };
        out << "# Tarnwick mesh " << name << ": " << what << "\n";
        out << "# " << vertices_.size() << " vertices, " << triangleCount() << " triangles\n";
        out << "o " << name << "\n";
        for (const auto& v : vertices_) {
            out << "v " << num(v.position.x) << ' ' << num(v.position.y) << ' ' << num(v.position.z) << ' '
                << num(v.colour.r) << ' ' << num(v.colour.g) << ' ' << num(v.colour.b) << "\n";
        }
        for (const auto& v : vertices_) out << "vt " << num(v.uv.x) << ' ' << num(v.uv.y) << "\n";
        for (const auto& v : vertices_) {
            out << "vn " << num(v.normal.x) << ' ' << num(v.normal.y) << ' ' << num(v.normal.z) << "\n";
        }
        for (std::size_t t = 0; t < triangles_.size(); t += 3) {
            out << 'f';
            for (int k = 0; k < 3; ++k) {
                const auto i = triangles_[t + static_cast<std::size_t>(k)] + 1;
                out << ' ' << i << '/' << i << '/' << i;
            }
            out << "\n";
        }
        return out.str();
    }

    static vec2 planarUv(vec3 p, vec3 n) {
        const vec3 a = glm::abs(n);
        if (a.y >= a.x && a.y >= a.z) return {p.x + 0.5f, p.z + 0.5f};
        if (a.x >= a.z) return {p.z + 0.5f, p.y + 0.5f};
        return {p.x + 0.5f, p.y + 0.5f};
    }

private:
    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> triangles_;
};

glm::mat4 at(vec3 position, vec3 eulerDegrees = vec3(0), vec3 scale = vec3(1)) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), position);
    m = glm::rotate(m, glm::radians(eulerDegrees.y), vec3(0, 1, 0));
    m = glm::rotate(m, glm::radians(eulerDegrees.x), vec3(1, 0, 0));
    m = glm::rotate(m, glm::radians(eulerDegrees.z), vec3(0, 0, 1));
    return glm::scale(m, scale);
}

// ---------------------------------------------------------------------------------------------
// Primitives

// A surface of revolution about +Y from a profile of (radius, height) points listed bottom to
// top. Normals are smooth along the circle and follow the profile's slope; `hard` profile
// points get a crease (their vertices are doubled).
using ColourAt = std::function<vec3(int segment, int point)>;

Builder lathe(const std::vector<vec2>& profile, int segments, const ColourAt& colourAt,
              const std::vector<bool>& hard = {}) {
    Builder b;
    // Each profile edge is its own band, so a crease is simply an edge normal per band.
    for (std::size_t p = 0; p + 1 < profile.size(); ++p) {
        const vec2 p0 = profile[p], p1 = profile[p + 1];
        const vec2 edge = p1 - p0;
        const vec2 edgeNormal = glm::normalize(vec2(edge.y, -edge.x));  // outward for bottom-to-top
        auto normalAt = [&](std::size_t index, vec2 fallback) {
            if (index == 0 || index + 1 >= profile.size() || (hard.size() > index && hard[index])) return fallback;
            const vec2 before = profile[index] - profile[index - 1];
            const vec2 after = profile[index + 1] - profile[index];
            const vec2 n0 = glm::normalize(vec2(before.y, -before.x));
            const vec2 n1 = glm::normalize(vec2(after.y, -after.x));
            const vec2 sum = n0 + n1;
            return glm::length(sum) > 1e-4f ? glm::normalize(sum) : fallback;
        };
        const vec2 n0 = normalAt(p, edgeNormal), n1 = normalAt(p + 1, edgeNormal);
        std::vector<std::uint32_t> lower, upper;
        for (int s = 0; s <= segments; ++s) {
            const float a = static_cast<float>(s) / static_cast<float>(segments) * 2.0f * PI;
            const float ca = std::cos(a), sa = std::sin(a);
            const float v0 = static_cast<float>(p) / static_cast<float>(profile.size() - 1);
            const float v1 = static_cast<float>(p + 1) / static_cast<float>(profile.size() - 1);
            const float u = static_cast<float>(s) / static_cast<float>(segments);
            const vec3 c = colourAt(s % segments, static_cast<int>(p));
            lower.push_back(b.vertex({p0.x * ca, p0.y, p0.x * sa}, {n0.x * ca, n0.y, n0.x * sa}, {u, v0}, c));
            upper.push_back(b.vertex({p1.x * ca, p1.y, p1.x * sa}, {n1.x * ca, n1.y, n1.x * sa}, {u, v1}, c));
        }
        for (int s = 0; s < segments; ++s) {
            b.quad(lower[static_cast<std::size_t>(s)], lower[static_cast<std::size_t>(s + 1)],
                   upper[static_cast<std::size_t>(s + 1)], upper[static_cast<std::size_t>(s)]);
        }
    }
    return b;
}

ColourAt solid(vec3 c) {
    return [c](int, int) { return c; };
}

// A tube around a centre line: rings of `sides` vertices at each path point, smooth normals.
// colourAt(i, j) for path point i and side j. Inside: the normals point to the centre line.
Builder tube(const std::vector<vec3>& path, const std::vector<vec3>& ups, float radius, int sides,
             const ColourAt& colourAt, bool inside) {
    Builder b;
    std::vector<std::vector<std::uint32_t>> rings;
    float distance = 0;
    for (std::size_t i = 0; i < path.size(); ++i) {
        const vec3 forward = glm::normalize(i + 1 < path.size() ? path[i + 1] - path[i] : path[i] - path[i - 1]);
        const vec3 right = glm::normalize(glm::cross(ups[i], forward));
        const vec3 up = glm::cross(forward, right);
        if (i > 0) distance += glm::length(path[i] - path[i - 1]);
        std::vector<std::uint32_t> ring;
        for (int j = 0; j <= sides; ++j) {
            const float a = static_cast<float>(j) / static_cast<float>(sides) * 2.0f * PI;
            const vec3 out = right * std::cos(a) + up * std::sin(a);
            ring.push_back(b.vertex(path[i] + out * radius, inside ? -out : out,
                                    {static_cast<float>(j) / static_cast<float>(sides), distance / (2.0f * PI * radius)},
                                    colourAt(static_cast<int>(i), j % sides)));
        }
        rings.push_back(ring);
    }
    for (std::size_t i = 0; i + 1 < rings.size(); ++i) {
        for (int j = 0; j < sides; ++j) {
            const auto k = static_cast<std::size_t>(j);
            b.quad(rings[i][k], rings[i][k + 1], rings[i + 1][k + 1], rings[i + 1][k]);
        }
    }
    return b;
}

// A torus around +Y: major radius R, tube radius r.
Builder torus(float R, float r, int segments, int sides, const ColourAt& colourAt) {
    std::vector<vec3> path, ups;
    for (int i = 0; i <= segments; ++i) {
        const float a = static_cast<float>(i) / static_cast<float>(segments) * 2.0f * PI;
        path.push_back({R * std::cos(a), 0, R * std::sin(a)});
        ups.push_back({0, 1, 0});
    }
    return tube(path, ups, r, sides, colourAt, false);
}

Builder box(vec3 half, vec3 c) {
    Builder b;
    const vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {-1.0f, 1.0f}) {
            const vec3 n = axes[axis] * sign;
            const vec3 u = axes[(axis + 1) % 3], v = axes[(axis + 2) % 3];
            const vec3 centre = n * half[axis];
            const float hu = half[(axis + 1) % 3], hv = half[(axis + 2) % 3];
            std::uint32_t q[4];
            const float su[4] = {-1, 1, 1, -1}, sv[4] = {-1, -1, 1, 1};
            for (int k = 0; k < 4; ++k) {
                q[k] = b.vertex(centre + u * (su[k] * hu) + v * (sv[k] * hv), n,
                                {(su[k] + 1) * 0.5f, (sv[k] + 1) * 0.5f}, c);
            }
            b.quad(q[0], q[1], q[2], q[3]);
        }
    }
    return b;
}

// A closed prism: an outline in the XY plane (around the origin, any order) extruded along Z
// from -depth/2 to +depth/2, with bevelled faces, flat sides.
Builder extrude(const std::vector<vec2>& outline, float depth, vec3 face, vec3 side, float bevel = 0.0f) {
    Builder b;
    const float h = depth / 2.0f;
    for (float sign : {-1.0f, 1.0f}) {
        const vec3 n(0, 0, sign);
        const std::uint32_t mid = b.vertex({0, 0, sign * (h + bevel)}, n, {0.5f, 0.5f}, face);
        std::vector<std::uint32_t> ring;
        for (const auto& p : outline) {
            // A bevelled face: the centre bulges out by `bevel`, the edge stays at the side.
            ring.push_back(b.vertex({p.x, p.y, sign * h}, glm::normalize(vec3(p * (bevel * 2.0f), sign)),
                                    {p.x + 0.5f, p.y + 0.5f}, face));
        }
        for (std::size_t i = 0; i < ring.size(); ++i) b.triangle(mid, ring[i], ring[(i + 1) % ring.size()]);
    }
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const vec2 p0 = outline[i], p1 = outline[(i + 1) % outline.size()];
        vec2 en(p1.y - p0.y, -(p1.x - p0.x));
        if (glm::dot(en, (p0 + p1) * 0.5f) < 0) en = -en;
        const vec3 n(glm::normalize(en), 0);
        const float u0 = static_cast<float>(i) / static_cast<float>(outline.size());
        const float u1 = static_cast<float>(i + 1) / static_cast<float>(outline.size());
        const auto a = b.vertex({p0, -h}, n, {u0, 0}, side), c = b.vertex({p1, -h}, n, {u1, 0}, side);
        const auto d = b.vertex({p1, h}, n, {u1, 1}, side), e = b.vertex({p0, h}, n, {u0, 1}, side);
        b.quad(a, c, d, e);
    }
    return b;
}

// A sphere from a subdivided icosahedron; displace(direction) scales the radius there; flat
// gives every triangle its own normal (a faceted, low-poly look).
Builder blob(float radius, int subdivisions, const std::function<vec3(vec3)>& colourAt,
             const std::function<float(vec3)>& displace, bool flat) {
    const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
    std::vector<vec3> points = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
                                {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
    std::vector<glm::uvec3> faces = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
                                     {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
                                     {3, 8, 9},  {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
    for (auto& p : points) p = glm::normalize(p);
    for (int s = 0; s < subdivisions; ++s) {
        std::map<std::pair<unsigned, unsigned>, unsigned> middle;
        auto mid = [&](unsigned a, unsigned b) {
            const auto key = std::minmax(a, b);
            const auto it = middle.find(key);
            if (it != middle.end()) return it->second;
            points.push_back(glm::normalize(points[a] + points[b]));
            const auto index = static_cast<unsigned>(points.size() - 1);
            middle[key] = index;
            return index;
        };
        std::vector<glm::uvec3> next;
        for (const auto& f : faces) {
            const unsigned ab = mid(f.x, f.y), bc = mid(f.y, f.z), ca = mid(f.z, f.x);
            next.insert(next.end(), {{f.x, ab, ca}, {f.y, bc, ab}, {f.z, ca, bc}, {ab, bc, ca}});
        }
        faces = next;
    }
    std::vector<vec3> placed;
    for (const auto& p : points) placed.push_back(p * radius * displace(p));
    Builder b;
    if (flat) {
        for (const auto& f : faces) {
            const vec3 a = placed[f.x], c1 = placed[f.y], c2 = placed[f.z];
            vec3 n = glm::cross(c1 - a, c2 - a);
            if (glm::dot(n, a + c1 + c2) < 0) n = -n;
            const vec3 col = colourAt(glm::normalize(points[f.x] + points[f.y] + points[f.z]));
            const auto i0 = b.vertex(a, n, Builder::planarUv(a, n), col);
            const auto i1 = b.vertex(c1, n, Builder::planarUv(c1, n), col);
            const auto i2 = b.vertex(c2, n, Builder::planarUv(c2, n), col);
            b.triangle(i0, i1, i2);
        }
    } else {
        std::vector<vec3> normals(placed.size(), vec3(0));
        for (const auto& f : faces) {
            vec3 n = glm::cross(placed[f.y] - placed[f.x], placed[f.z] - placed[f.x]);
            if (glm::dot(n, placed[f.x]) < 0) n = -n;
            normals[f.x] += n;
            normals[f.y] += n;
            normals[f.z] += n;
        }
        std::vector<std::uint32_t> index;
        for (std::size_t i = 0; i < placed.size(); ++i) {
            const vec3 p = points[i];
            index.push_back(b.vertex(placed[i], normals[i],
                                     {0.5f + std::atan2(p.z, p.x) / (2.0f * PI), 0.5f + std::asin(std::clamp(p.y, -1.0f, 1.0f)) / PI},
                                     colourAt(p)));
        }
        for (const auto& f : faces) b.triangle(index[f.x], index[f.y], index[f.z]);
    }
    return b;
}

float noise3(vec3 p, float frequency, float seed) { return stb_perlin_noise3(p.x * frequency, p.y * frequency, p.z * frequency + seed, 0, 0, 0); }

// ---------------------------------------------------------------------------------------------
// Level objects

// The flying disc, one profile turned about +Y: a shallow dish underneath, a rounded rim with
// a lip, and a gently domed top. The top samples the disc texture like a photo from above;
// the rim and the underside sample the texture's rim band.
Builder disc() {
    // The underside starts a hair off the axis, so each of its corners there keeps its angle
    // for the texture's rim band (a single middle vertex would smear the whole picture).
    std::vector<vec2> profile = {{0.002f, 0.025f}, {0.2f, 0.022f}, {0.34f, 0.012f}, {0.41f, 0.0f}};
    for (int i = 0; i <= 8; ++i) {
        const float a = -PI / 2.0f + static_cast<float>(i) / 8.0f * PI;  // round the outside, bottom to top
        profile.push_back({0.45f + 0.05f * std::cos(a), 0.035f + 0.03f * std::sin(a)});
    }
    for (int i = 1; i <= 5; ++i) {
        const float r = 0.45f * (1.0f - static_cast<float>(i) / 5.0f);
        profile.push_back({r, 0.065f + 0.025f * (1.0f - r * r / (0.45f * 0.45f))});
    }
    Builder b = lathe(profile, 48, solid(vec3(1)));
    b.remap([](Vertex& v) {
        const float r = len2(v.position.x, v.position.z);
        const bool top = v.normal.y > 0.6f && r <= 0.451f && v.position.y > 0.06f;
        const float uvRadius = top ? r / 0.45f * 0.43f : 0.46f;
        const float k = r > 1e-5f ? uvRadius / r : 0.0f;
        v.uv = {0.5f + v.position.x * k, 0.5f + v.position.z * k};
        if (!top) v.colour = vec3(0.92f);
    });
    return b;
}

std::vector<vec2> starOutline(float outer, float inner, int points = 5) {
    std::vector<vec2> out;
    for (int i = 0; i < points * 2; ++i) {
        const float a = PI / 2.0f + static_cast<float>(i) * PI / static_cast<float>(points);
        const float r = i % 2 == 0 ? outer : inner;
        out.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return out;
}

// Five-pointed, extruded along Z, with a raised centre: faces ±Z, upright.
Builder star() { return extrude(starOutline(0.5f, 0.22f), 0.16f, colour(0xffd21f), colour(0xf29a0c), 0.07f); }

Builder coin() {
    Builder b;
    // A thick disc facing ±Z with a raised rim and an embossed star on both faces.
    const int segments = 40;
    std::vector<vec2> profile = {{0.0f, -0.06f}, {0.4f, -0.06f}, {0.43f, -0.075f}, {0.5f, -0.07f}, {0.5f, 0.07f},
                                 {0.43f, 0.075f}, {0.4f, 0.06f}, {0.0f, 0.06f}};
    Builder body = lathe(profile, segments, solid(colour(0xffc21a)), {false, true, true, true, true, true, true, false});
    b.append(body, at({0, 0, 0}, {90, 0, 0}));
    Builder emblem = extrude(starOutline(0.28f, 0.12f), 0.14f, colour(0xffe680), colour(0xe8a317), 0.01f);
    b.append(emblem);
    return b;
}

// Chevron-striped torus; its hole looks along +Y (a boost ring pushes along its up axis).
// Far away: a third of the segments, each one stripe, so the stripes stay as they are.
Builder boostRing(bool far) {
    const int perStripe = far ? 1 : 3;
    return torus(1.0f, 0.14f, 16 * perStripe, far ? 6 : 12, [perStripe](int i, int) {
        return (i / perStripe) % 2 == 0 ? colour(0xff9a1f) : colour(0xffe14d);
    });
}

// The frame of the obstacle ring (hole along +Z) with a rail across the top that the saw
// blade's arm slides along.
Builder obstacleRing(bool far) {
    Builder b;
    const int perStripe = far ? 1 : 2;
    Builder frame = torus(1.0f, 0.12f, 24 * perStripe, far ? 6 : 12, [perStripe](int i, int) {
        return (i / perStripe) % 2 == 0 ? colour(0xe8342e) : colour(0xf4f4f4);
    });
    b.append(frame, at({0, 0, 0}, {90, 0, 0}));
    Builder rail = box({0.95f, 0.04f, 0.05f}, colour(0x5a5f66));
    b.append(rail, at({0, 0.72f, 0}));
    return b;
}

// The arm: a rod hanging from the rail at the origin down to the blade's hub.
Builder sawArm() {
    Builder b;
    Builder rod = lathe({{0.035f, -0.72f}, {0.035f, 0.0f}}, 10, solid(colour(0x7a8088)));
    b.append(rod, at({0, 0.72f, 0}));
    Builder clamp = box({0.08f, 0.06f, 0.08f}, colour(0x3b4250));
    b.append(clamp, at({0, 0.72f, 0}));
    return b;
}

// A toothed blade lying in the XZ plane; it spins about +Y.
Builder sawBlade() {
    std::vector<vec2> outline;
    const int teeth = 16;
    for (int i = 0; i < teeth; ++i) {
        const float a0 = static_cast<float>(i) / static_cast<float>(teeth) * 2.0f * PI;
        const float step = 2.0f * PI / static_cast<float>(teeth);
        outline.push_back({0.34f * std::cos(a0), 0.34f * std::sin(a0)});
        outline.push_back({0.42f * std::cos(a0 + step * 0.7f), 0.42f * std::sin(a0 + step * 0.7f)});
    }
    Builder b;
    Builder blade = extrude(outline, 0.03f, colour(0xd6dde6), colour(0x8f9aa8), 0.004f);
    b.append(blade, at({0, 0, 0}, {90, 0, 0}));
    Builder hub = lathe({{0.09f, -0.04f}, {0.09f, 0.04f}, {0.0f, 0.05f}}, 16, solid(colour(0xe8342e)));
    b.append(hub);
    Builder hubBelow = lathe({{0.0f, -0.05f}, {0.09f, -0.04f}}, 16, solid(colour(0xe8342e)));
    b.append(hubBelow);
    return b;
}

// The fan's housing: a square frame around a round duct along +Z, on a short stand.
Builder fanHousing() {
    Builder b;
    const vec3 frame = colour(0x3a7bd5), duct = colour(0xdfe6ee), grille = colour(0x5a5f66);
    for (float sx : {-1.0f, 1.0f}) {
        Builder side = box({0.08f, 1.08f, 0.3f}, frame);
        b.append(side, at({sx * 1.0f, 0, 0}));
        Builder tb = box({1.08f, 0.08f, 0.3f}, frame);
        b.append(tb, at({0, sx * 1.0f, 0}));
    }
    // The duct: a short tube, outside and inside.
    std::vector<vec3> path = {{0, 0, -0.3f}, {0, 0, 0.3f}}, ups = {{0, 1, 0}, {0, 1, 0}};
    b.append(tube(path, ups, 0.95f, 32, solid(duct), false));
    b.append(tube(path, ups, 0.92f, 32, solid(scale3(duct, 0.8f)), true));
    // A hub support across the back.
    Builder bar = box({0.92f, 0.03f, 0.03f}, grille);
    b.append(bar, at({0, 0, -0.25f}));
    Builder bar2 = box({0.03f, 0.92f, 0.03f}, grille);
    b.append(bar2, at({0, 0, -0.25f}));
    Builder foot = box({0.5f, 0.08f, 0.4f}, frame);
    b.append(foot, at({0, -1.16f, 0}));
    return b;
}

// Five twisted blades around a hub, in the XY plane: they spin about +Z.
Builder fanBlades() {
    Builder b;
    Builder hub = lathe({{0.14f, -0.1f}, {0.14f, 0.08f}, {0.0f, 0.14f}}, 20, solid(colour(0xffd21f)));
    b.append(hub, at({0, 0, 0}, {90, 0, 0}));
    std::vector<vec2> blade = {{0.12f, -0.1f}, {0.85f, -0.16f}, {0.88f, 0.0f}, {0.85f, 0.14f}, {0.12f, 0.08f}};
    for (int i = 0; i < 5; ++i) {
        Builder piece = extrude(blade, 0.03f, colour(0xf4f4f4), colour(0xb8c0cc));
        // Each blade tilted about its long axis, so the fan looks like it pushes air.
        glm::mat4 m = glm::rotate(glm::mat4(1.0f), static_cast<float>(i) * 2.0f * PI / 5.0f, vec3(0, 0, 1));
        m = glm::rotate(m, glm::radians(25.0f), vec3(1, 0, 0));
        b.append(piece, m);
    }
    return b;
}

// A tunnel wall along a centre line: outside and inside surfaces and the rims at both ends.
// Coloured bands inside make the speed readable.
Builder tunnelAlong(const std::vector<vec3>& path, const std::vector<vec3>& ups, vec3 outside, vec3 bandA, vec3 bandB,
                    int sides = 14, int pointsPerBand = 2) {
    const float outer = 1.0f, inner = 0.9f;
    Builder b;
    b.append(tube(path, ups, outer, sides, solid(outside), false));
    b.append(tube(path, ups, inner, sides, [&](int i, int) { return (i / pointsPerBand) % 2 == 0 ? bandA : bandB; }, true));
    // End rims: flat rings joining the two walls.
    for (std::size_t end : {std::size_t{0}, path.size() - 1}) {
        const vec3 forward = glm::normalize(end == 0 ? path[1] - path[0] : path[end] - path[end - 1]);
        const vec3 n = end == 0 ? -forward : forward;
        const vec3 right = glm::normalize(glm::cross(ups[end], forward));
        const vec3 up = glm::cross(forward, right);
        std::vector<std::uint32_t> o, in;
        for (int j = 0; j <= sides; ++j) {
            const float a = static_cast<float>(j) / static_cast<float>(sides) * 2.0f * PI;
            const vec3 d = right * std::cos(a) + up * std::sin(a);
            o.push_back(b.vertex(path[end] + d * outer, n, {0, 0}, outside));
            in.push_back(b.vertex(path[end] + d * inner, n, {0, 1}, outside));
        }
        for (int j = 0; j < sides; ++j) {
            const auto k = static_cast<std::size_t>(j);
            b.quad(o[k], o[k + 1], in[k + 1], in[k]);
        }
    }
    return b;
}

// A straight piece: 4 units along +Z from the origin, radius 1.
Builder tunnelStraight() {
    std::vector<vec3> path, ups;
    for (int i = 0; i <= 8; ++i) {
        path.push_back({0, 0, static_cast<float>(i) * 0.5f});
        ups.push_back({0, 1, 0});
    }
    return tunnelAlong(path, ups, colour(0x2f8fe0), colour(0xffffff), colour(0x8fd3ff));
}

// A loop: in along +Z, once round a vertical circle of radius 4 (shifting 2.5 sideways so the
// way out passes beside the way in), and out along +Z.
// Far away it has a third of the points along the loop and fewer sides.
Builder tunnelLoop(bool far) {
    std::vector<vec3> path, ups;
    const float R = 4.0f, shift = 2.5f;
    for (int i = 0; i <= 2; ++i) {
        path.push_back({0, 0, -4.0f + static_cast<float>(i) * 2.0f});
        ups.push_back({0, 1, 0});
    }
    const int steps = far ? 20 : 60;
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        const float a = t * 2.0f * PI;
        const float x = shift * (t - std::sin(a) / (2.0f * PI));  // eases in and out of the shift
        path.push_back({x, R - R * std::cos(a), R * std::sin(a)});
        ups.push_back(glm::normalize(vec3(0, R, 0) - vec3(0, R - R * std::cos(a), R * std::sin(a))));
    }
    for (int i = 1; i <= 2; ++i) {
        path.push_back({shift, 0, static_cast<float>(i) * 2.0f});
        ups.push_back({0, 1, 0});
    }
    return far ? tunnelAlong(path, ups, colour(0xe8342e), colour(0xffffff), colour(0xffd21f), 8, 1)
               : tunnelAlong(path, ups, colour(0xe8342e), colour(0xffffff), colour(0xffd21f));
}

// A power curve: a banked half turn to the right, radius 6, rising 2 units.
Builder tunnelPowerCurve() {
    std::vector<vec3> path, ups;
    const float R = 6.0f;
    for (int i = 0; i <= 2; ++i) {
        path.push_back({0, 0, -4.0f + static_cast<float>(i) * 2.0f});
        ups.push_back({0, 1, 0});
    }
    const int steps = 40;
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        const float a = t * PI;
        const vec3 p(R - R * std::cos(a), 2.0f * (t - std::sin(2.0f * PI * t) / (2.0f * PI)), R * std::sin(a));
        path.push_back(p);
        // Banked into the turn.
        const vec3 towardCentre = glm::normalize(vec3(R, p.y, 0) - p);
        ups.push_back(glm::normalize(vec3(0, 1, 0) + towardCentre * 0.6f * std::sin(a)));
    }
    for (int i = 1; i <= 2; ++i) {
        path.push_back({2.0f * R, 2.0f, -static_cast<float>(i) * 2.0f});
        ups.push_back({0, 1, 0});
    }
    return tunnelAlong(path, ups, colour(0x8a5cd6), colour(0xffffff), colour(0x2fd6ee));
}

// The goal: two striped posts and an arch with a chequered band, 6 wide and 6 high, standing
// on the origin and facing +Z.
Builder goal(bool far) {
    Builder b;
    const int round = far ? 6 : 16;
    for (float sx : {-1.0f, 1.0f}) {
        Builder post = lathe({{0.3f, 0.0f}, {0.26f, 0.2f}, {0.22f, 4.0f}}, round, [](int, int p) {
            return p == 0 ? colour(0x3b4250) : colour(0xf4f4f4);
        });
        b.append(post, at({sx * 3.0f, 0, 0}));
        // Red bands on the posts.
        for (int band = 0; band < 4; ++band) {
            Builder ring = lathe({{0.235f, 0.0f}, {0.235f, 0.3f}}, round, solid(colour(0xe8342e)));
            b.append(ring, at({sx * 3.0f, 0.6f + static_cast<float>(band) * 0.9f, 0}));
        }
    }
    // The arch: half a torus from post top to post top.
    std::vector<vec3> path, ups;
    const int archPoints = far ? 8 : 24;
    for (int i = 0; i <= archPoints; ++i) {
        const float a = static_cast<float>(i) / static_cast<float>(archPoints) * PI;
        path.push_back({3.0f * std::cos(a), 4.0f + 2.0f * std::sin(a), 0});
        ups.push_back({0, 0, 1});
    }
    b.append(tube(path, ups, 0.22f, far ? 5 : 12, solid(colour(0xffd21f)), false));
    // A chequered banner across the top of the opening.
    const int columns = 12, rows = 2;
    const float width = 5.6f, height = 0.8f, top = 4.2f;
    for (int side = 0; side < 2; ++side) {
        const float z = side == 0 ? 0.05f : -0.05f;
        const vec3 n(0, 0, side == 0 ? 1.0f : -1.0f);
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                const float x0 = -width / 2 + width * static_cast<float>(c) / columns, x1 = x0 + width / columns;
                const float y0 = top - height * static_cast<float>(r + 1) / rows, y1 = y0 + height / rows;
                const vec3 col = (r + c) % 2 == 0 ? colour(0x22232a) : colour(0xffffff);
                const auto a = b.vertex({x0, y0, z}, n, {static_cast<float>(c) / columns, 0}, col);
                const auto e = b.vertex({x1, y0, z}, n, {static_cast<float>(c + 1) / columns, 0}, col);
                const auto f = b.vertex({x1, y1, z}, n, {static_cast<float>(c + 1) / columns, 1}, col);
                const auto g = b.vertex({x0, y1, z}, n, {static_cast<float>(c) / columns, 1}, col);
                b.quad(a, e, f, g);
            }
        }
    }
    return b;
}

// A speed-zone pad: a flat rounded plate 2 wide and 4 long with arrows pointing +Z.
Builder speedPad() {
    Builder b;
    Builder plate = box({1.0f, 0.04f, 2.0f}, colour(0x2fb3d6));
    b.append(plate, at({0, 0.04f, 0}));
    for (int i = 0; i < 3; ++i) {
        const float z = -1.2f + static_cast<float>(i) * 1.1f;
        // A chevron: two slanted bars meeting at the front.
        for (float sx : {-1.0f, 1.0f}) {
            const std::vector<vec3> corners = {{0, 0.085f, z + 0.5f}, {sx * 0.7f, 0.085f, z - 0.1f},
                                               {sx * 0.7f, 0.085f, z - 0.4f}, {0, 0.085f, z + 0.2f}};
            b.flatPolygon(corners, colour(0xffffff), vec3(0, 1, 0));
        }
    }
    return b;
}

// ---------------------------------------------------------------------------------------------
// Scenery (all stand on the origin, +Y up, about one to three units tall)

Builder trunk(float radius, float height, vec3 c, int segments = 8) {
    return lathe({{radius * 1.2f, 0.0f}, {radius, height * 0.3f}, {radius * 0.75f, height}}, segments, solid(c));
}

// A broadleaf park tree: a trunk and a crown of three lumpy, faceted blobs.
Builder tree(bool far) {
    Builder b;
    b.append(trunk(0.12f, 1.3f, colour(0x8a5a33), far ? 5 : 8));
    const vec3 greens[3] = {colour(0x4cc046), colour(0x3fa83c), colour(0x66cf4f)};
    const vec3 places[3] = {{0, 1.6f, 0}, {0.35f, 1.35f, 0.15f}, {-0.3f, 1.4f, -0.2f}};
    for (int i = 0; i < 3; ++i) {
        const float seed = static_cast<float>(i) * 3.1f;
        Builder crown = blob(i == 0 ? 0.62f : 0.45f, far ? 0 : 1, [&](vec3 p) { return scale3(greens[i], 0.9f + 0.2f * p.y); },
                             [&](vec3 p) { return 1.0f + 0.18f * noise3(p, 2.0f, seed); }, true);
        b.append(crown, at(places[i]));
    }
    return b;
}

Builder pine(bool snowy, bool far) {
    Builder b;
    b.append(trunk(0.09f, 0.6f, colour(0x7a4a2a), far ? 5 : 8));
    const vec3 green = colour(0x2e8b57), dark = colour(0x1f6b45), snow = colour(0xf4f9ff);
    for (int tier = 0; tier < 3; ++tier) {
        const float base = 0.45f + static_cast<float>(tier) * 0.55f;
        const float radius = 0.75f - static_cast<float>(tier) * 0.2f;
        std::vector<vec2> cone = {{0.0f, base - 0.05f}, {radius, base}, {radius * 0.55f, base + 0.35f}, {0.0f, base + 0.9f}};
        Builder layer = lathe(cone, far ? 6 : 10, [&](int s, int p) {
            if (snowy && p >= 2) return snow;
            if (snowy && p == 1 && s % 2 == 0) return snow;
            return s % 2 == 0 ? green : dark;
        }, {false, true, false, false});
        b.append(layer);
    }
    return b;
}

// A palm: a curved, ringed trunk leaning over, seven drooping fronds and coconuts.
// Far away: a coarser trunk and fronds, and no coconuts.
Builder palm(bool far) {
    Builder b;
    std::vector<vec3> path, ups;
    const int trunkPoints = far ? 4 : 10, frondPoints = far ? 3 : 6;
    for (int i = 0; i <= trunkPoints; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(trunkPoints);
        path.push_back({0.6f * t * t, 2.6f * t, 0});
        ups.push_back({0, 0, 1});
    }
    Builder stem = tube(path, ups, 0.1f, far ? 4 : 8, [](int i, int) { return i % 2 == 0 ? colour(0xa87845) : colour(0x8a5f33); }, false);
    b.append(stem);
    const vec3 top = path.back();
    for (int i = 0; i < 7; ++i) {
        const float a = static_cast<float>(i) / 7.0f * 2.0f * PI;
        const vec3 dir(std::cos(a), 0, std::sin(a));
        const vec3 side = glm::cross(vec3(0, 1, 0), dir);
        // A frond: a strip of quads arching up and then down, wide in the middle.
        std::vector<std::uint32_t> left, right;
        for (int k = 0; k <= frondPoints; ++k) {
            const float t = static_cast<float>(k) / static_cast<float>(frondPoints);
            const vec3 centre = top + dir * (1.3f * t) + vec3(0, 0.35f * t - 0.9f * t * t, 0);
            const float width = 0.28f * std::sin(t * PI) + 0.02f;
            const vec3 n = glm::normalize(vec3(0, 1, 0) - dir * (0.35f - 1.8f * t) * 0.5f);
            const vec3 c = k % 2 == 0 ? colour(0x3fae3a) : colour(0x5cc84a);
            left.push_back(b.vertex(centre - side * width + vec3(0, -0.05f, 0), n, {0, t}, c));
            right.push_back(b.vertex(centre + side * width + vec3(0, -0.05f, 0), n, {1, t}, c));
        }
        for (std::size_t k = 0; k + 1 < left.size(); ++k) b.quad(left[k], right[k], right[k + 1], left[k + 1]);
        // The underside too, so a frond seen from below is not missing.
        std::vector<std::uint32_t> l2, r2;
        for (std::size_t k = 0; k < left.size(); ++k) {
            const float t = static_cast<float>(k) / static_cast<float>(frondPoints);
            const vec3 centre = top + dir * (1.3f * t) + vec3(0, 0.35f * t - 0.9f * t * t, 0);
            const float width = 0.28f * std::sin(t * PI) + 0.02f;
            const vec3 n = -glm::normalize(vec3(0, 1, 0) - dir * (0.35f - 1.8f * t) * 0.5f);
            l2.push_back(b.vertex(centre - side * width + vec3(0, -0.06f, 0), n, {0, t}, colour(0x2e8b30)));
            r2.push_back(b.vertex(centre + side * width + vec3(0, -0.06f, 0), n, {1, t}, colour(0x2e8b30)));
        }
        for (std::size_t k = 0; k + 1 < l2.size(); ++k) b.quad(l2[k], r2[k], r2[k + 1], l2[k + 1]);
    }
    for (int i = 0; i < (far ? 0 : 3); ++i) {
        const float a = static_cast<float>(i) / 3.0f * 2.0f * PI + 0.5f;
        Builder nut = blob(0.09f, 1, [](vec3) { return colour(0x6b4a2a); }, [](vec3) { return 1.0f; }, false);
        b.append(nut, at(top + vec3(0.13f * std::cos(a), -0.12f, 0.13f * std::sin(a))));
    }
    return b;
}

// A saguaro: a ribbed column with two raised arms.
Builder cactus(bool far) {
    Builder b;
    const int round = far ? 6 : 12;
    const vec3 green = colour(0x3f9a4a), light = colour(0x5cb85c);
    auto ribbed = [&](int s, int) { return s % 2 == 0 ? green : light; };
    std::vector<vec2> column = {{0.22f, 0.0f}, {0.24f, 1.8f}, {0.2f, 2.05f}, {0.1f, 2.2f}, {0.0f, 2.24f}};
    b.append(lathe(column, round, ribbed));
    for (float sx : {-1.0f, 1.0f}) {
        std::vector<vec3> path, ups;
        const float h = sx < 0 ? 0.8f : 1.1f;
        for (int i = 0; i <= 6; ++i) {
            const float a = static_cast<float>(i) / 6.0f * PI / 2.0f;
            path.push_back({sx * (0.15f + 0.35f * (1.0f - std::cos(a))), h + 0.35f * std::sin(a), 0});
            ups.push_back({0, 0, 1});
        }
        for (int i = 1; i <= 3; ++i) {
            path.push_back({sx * 0.5f, h + 0.35f + static_cast<float>(i) * 0.2f, 0});
            ups.push_back({0, 0, 1});
        }
        b.append(tube(path, ups, 0.13f, round - 2, [&](int, int j) { return j % 2 == 0 ? green : light; }, false));
        Builder cap = lathe({{0.13f, 0.0f}, {0.08f, 0.08f}, {0.0f, 0.11f}}, round - 2, ribbed);
        b.append(cap, at(path.back()));
    }
    return b;
}

// A boulder: a faceted, squashed lump, grey with lighter tops.
Builder rock() {
    Builder b;
    Builder lump = blob(0.7f, 1, [](vec3 p) { return glm::mix(colour(0x8f8a80), colour(0xb8b3a8), glm::clamp(p.y * 0.5f + 0.5f, 0.0f, 1.0f)); },
                        [](vec3 p) { return 1.0f + 0.28f * noise3(p, 1.6f, 5.0f); }, true);
    b.append(lump, at({0, 0.35f, 0}, {0, 0, 0}, {1.2f, 0.75f, 1.0f}));
    return b;
}

// A round, cloud-like bush of soft blobs.
Builder bush(bool far) {
    Builder b;
    const vec3 places[5] = {{0, 0.35f, 0}, {0.4f, 0.28f, 0.1f}, {-0.38f, 0.26f, -0.05f}, {0.1f, 0.3f, 0.35f}, {-0.1f, 0.3f, -0.35f}};
    for (int i = 0; i < 5; ++i) {
        Builder part = blob(i == 0 ? 0.42f : 0.32f, far ? 0 : 1, [](vec3 p) { return glm::mix(colour(0x3f9a3a), colour(0x7fd35a), glm::clamp(p.y * 0.5f + 0.5f, 0.0f, 1.0f)); },
                            [&](vec3 p) { return 1.0f + 0.08f * noise3(p, 3.0f, static_cast<float>(i)); }, false);
        b.append(part, at(places[i]));
    }
    return b;
}

// A fluffy white cloud for the sky, three units wide.
Builder cloud(bool far) {
    Builder b;
    const vec3 places[6] = {{0, 0.2f, 0}, {0.8f, 0.05f, 0.1f}, {-0.8f, 0.0f, 0}, {0.35f, 0.45f, -0.1f}, {-0.4f, 0.35f, 0.1f}, {1.3f, -0.1f, 0}};
    const float sizes[6] = {0.6f, 0.5f, 0.5f, 0.45f, 0.45f, 0.35f};
    for (int i = 0; i < 6; ++i) {
        Builder puff = blob(sizes[i], far ? 0 : 1, [](vec3 p) { return glm::mix(colour(0xd6e4f0), colour(0xffffff), glm::clamp(p.y * 0.7f + 0.6f, 0.0f, 1.0f)); },
                            [](vec3) { return 1.0f; }, false);
        b.append(puff, at(places[i], {0, 0, 0}, {1.0f, 0.8f, 0.9f}));
    }
    return b;
}

// A wooden mooring post with a rope band, 1.5 high.
Builder post() {
    Builder b;
    b.append(lathe({{0.12f, 0.0f}, {0.12f, 1.4f}, {0.09f, 1.5f}, {0.0f, 1.52f}}, 10, solid(colour(0x8a5f33))));
    Builder rope = torus(0.13f, 0.03f, 16, 6, [](int i, int) { return i % 2 == 0 ? colour(0xe8d5a0) : colour(0xcdb67a); });
    b.append(rope, at({0, 1.1f, 0}));
    return b;
}

// One pier plank: 2 long (along X), 0.3 wide, 0.06 thick, lying on the origin.
Builder plank() {
    Builder b;
    Builder board = box({1.0f, 0.03f, 0.15f}, colour(0xb07a45));
    b.append(board, at({0, 0.03f, 0}));
    for (float sx : {-0.9f, 0.9f}) {
        Builder nail = box({0.015f, 0.005f, 0.015f}, colour(0x5a5f66));
        b.append(nail, at({sx, 0.062f, 0}));
    }
    return b;
}

// A short pier section: planks across two beams on four posts, 2 wide and 3 long along +Z.
Builder pier() {
    Builder b;
    Builder board = plank();
    for (int i = 0; i < 9; ++i) b.append(board, at({0, 1.0f, -1.35f + static_cast<float>(i) * 0.34f}));
    for (float sx : {-0.85f, 0.85f}) {
        Builder beam = box({0.06f, 0.08f, 1.5f}, colour(0x7a4a2a));
        b.append(beam, at({sx, 0.92f, 0}));
        for (float sz : {-1.3f, 1.3f}) {
            Builder leg = lathe({{0.09f, -1.0f}, {0.09f, 0.95f}}, 8, solid(colour(0x6b4a2a)));
            b.append(leg, at({sx, 0, sz}));
        }
    }
    return b;
}

// A leg or bar: a thin round rod from a to b.
Builder rod(vec3 a, vec3 b, float radius, vec3 c) {
    const vec3 along = glm::normalize(b - a);
    const vec3 up = std::abs(along.x) < 0.9f ? vec3(1, 0, 0) : vec3(0, 1, 0);
    return tube({a, b}, {up, up}, radius, 8, solid(c), false);
}

// The ferris wheel's turning part: a double rim of radius 1 in the YZ plane (it turns about
// +X), twelve spokes from the hub and a light at the end of each.
Builder ferrisWheel() {
    Builder b;
    const glm::mat4 sideways = at({0, 0, 0}, {0, 0, 90});
    for (float x : {-0.06f, 0.06f}) {
        Builder rim = torus(1.0f, 0.018f, 48, 6, solid(colour(0xf4f4f4)));
        b.append(rim, glm::translate(glm::mat4(1.0f), vec3(x, 0, 0)) * sideways);
    }
    Builder hub = rod({-0.1f, 0, 0}, {0.1f, 0, 0}, 0.06f, colour(0x3b4250));
    b.append(hub);
    for (int i = 0; i < 12; ++i) {
        const float a = static_cast<float>(i) / 12.0f * 2.0f * PI;
        const vec3 out(0, std::sin(a), std::cos(a));
        for (float x : {-0.06f, 0.06f}) b.append(rod({x, 0, 0}, vec3(x, 0, 0) + out, 0.008f, colour(0xd64541)));
        Builder light = blob(0.03f, 1, [&](vec3) { return i % 2 == 0 ? colour(0xffd21f) : colour(0x3fd3e0); }, [](vec3) { return 1.0f; }, false);
        b.append(light, glm::translate(glm::mat4(1.0f), out * 1.02f));
    }
    return b;
}

// The stand the wheel turns on: two A-frames either side of the hub at the origin, feet 1.25
// below it.
Builder ferrisStand() {
    Builder b;
    for (float x : {-0.14f, 0.14f}) {
        for (float z : {-0.6f, 0.6f}) b.append(rod({x, 0, 0}, {x * 1.8f, -1.25f, z}, 0.03f, colour(0x2f8fe0)));
        b.append(rod({x * 1.5f, -0.8f, -0.38f}, {x * 1.5f, -0.8f, 0.38f}, 0.02f, colour(0x2f8fe0)));
    }
    b.append(box({0.3f, 0.03f, 0.7f}, colour(0x8a8f99)), at({0, -1.25f, 0}));
    return b;
}

// A gondola hanging from its pivot at the origin: a cabin below a roof, 0.16 wide.
Builder gondola() {
    Builder b;
    b.append(rod({0, 0, 0}, {0, -0.06f, 0}, 0.008f, colour(0x3b4250)));
    b.append(box({0.08f, 0.01f, 0.06f}, colour(0xd64541)), at({0, -0.065f, 0}));
    b.append(box({0.07f, 0.045f, 0.05f}, colour(0xffd21f)), at({0, -0.12f, 0}));
    return b;
}

// A flag pole, 3 high, its foot at the origin.
Builder flagPole() {
    Builder b = lathe({{0.05f, 0.0f}, {0.035f, 2.95f}, {0.0f, 3.0f}}, 10, solid(colour(0xd9dde3)));
    Builder knob = blob(0.07f, 1, [](vec3) { return colour(0xffd21f); }, [](vec3) { return 1.0f; }, false);
    b.append(knob, at({0, 3.0f, 0}));
    return b;
}

// A flag's cloth, 1.5 by 1, both sides, in the XZ plane: its edge at x 0 is the pole (z up
// once the flag object is tilted), and it waves a little along x.
Builder flagCloth() {
    Builder b;
    const int columns = 12;
    for (float side : {1.0f, -1.0f}) {
        std::vector<std::uint32_t> top, bottom;
        for (int i = 0; i <= columns; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(columns);
            const float y = 0.08f * std::sin(t * 2.0f * PI) * t;
            const vec3 c = (i / 2) % 2 == 0 ? colour(0xe8342e) : colour(0xffffff);
            top.push_back(b.vertex({t * 1.5f, y + side * 0.002f, 0.5f}, {0, side, 0}, {t, 1}, c));
            bottom.push_back(b.vertex({t * 1.5f, y + side * 0.002f, -0.5f}, {0, side, 0}, {t, 0}, c));
        }
        for (int i = 0; i < columns; ++i) {
            const auto k = static_cast<std::size_t>(i);
            b.quad(bottom[k], bottom[k + 1], top[k + 1], top[k]);
        }
    }
    return b;
}

// A flat round disc of radius 0.5 facing +Z: the disc's shadow on the ground.
Builder shadowDisc() {
    Builder b;
    const int segments = 24;
    const std::uint32_t centre = b.vertex({0, 0, 0}, {0, 0, 1}, {0.5f, 0.5f}, colour(0x000000));
    std::vector<std::uint32_t> ring;
    for (int i = 0; i <= segments; ++i) {
        const float a = static_cast<float>(i) / static_cast<float>(segments) * 2.0f * PI;
        ring.push_back(b.vertex({0.5f * std::cos(a), 0.5f * std::sin(a), 0}, {0, 0, 1},
                                {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)}, colour(0x000000)));
    }
    for (int i = 0; i < segments; ++i) b.triangle(centre, ring[static_cast<std::size_t>(i)], ring[static_cast<std::size_t>(i + 1)]);
    return b;
}

// A thin flat ring of radius 0.5 facing +Z: one ring of a splash on the water.
Builder waterRing() {
    Builder b;
    const int segments = 40;
    std::vector<std::uint32_t> outer, inner;
    for (int i = 0; i <= segments; ++i) {
        const float a = static_cast<float>(i) / static_cast<float>(segments) * 2.0f * PI;
        const float u = static_cast<float>(i) / static_cast<float>(segments);
        outer.push_back(b.vertex({0.5f * std::cos(a), 0.5f * std::sin(a), 0}, {0, 0, 1}, {u, 1}, colour(0xffffff)));
        inner.push_back(b.vertex({0.44f * std::cos(a), 0.44f * std::sin(a), 0}, {0, 0, 1}, {u, 0}, colour(0xdff4ff)));
    }
    for (int i = 0; i < segments; ++i) {
        const auto k = static_cast<std::size_t>(i);
        b.quad(inner[k], inner[k + 1], outer[k + 1], outer[k]);
    }
    return b;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_meshes <output folder>\n";
        return 2;
    }
    kit::Writer out("make_meshes", argv[1]);
    // A mesh with a far look also gets Meshes/<name>.far.obj: a coarser build that the
    // renderer draws instead while the object is small on screen.
    struct Entry {
        const char* name;
        const char* what;
        Builder (*build)();
        Builder (*far)() = nullptr;
    };
    const Entry entries[] = {
        {"volisk", "the flying disc, radius 0.5, top +Y", disc},
        {"star", "five-pointed star, radius 0.5, facing +Z", star},
        {"coin", "star coin, radius 0.5, facing +Z", coin},
        {"boost_ring", "boost ring, radius 1, hole along +Y", [] { return boostRing(false); }, [] { return boostRing(true); }},
        {"obstacle_ring", "obstacle ring frame, radius 1, hole along +Z, rail at the top", [] { return obstacleRing(false); }, [] { return obstacleRing(true); }},
        {"saw_arm", "saw blade arm, hangs from the rail at y 0.72", sawArm},
        {"saw_blade", "saw blade, radius 0.42, spins about +Y", sawBlade},
        {"fan_housing", "fan frame and duct, 2 square, blowing along +Z", fanHousing},
        {"fan_blades", "fan propeller, radius 0.88, spins about +Z", fanBlades},
        {"tunnel_straight", "straight tunnel, radius 1, 4 along +Z", tunnelStraight},
        {"tunnel_loop", "loop tunnel, loop radius 4, way out shifted 2.5 along +X", [] { return tunnelLoop(false); }, [] { return tunnelLoop(true); }},
        {"tunnel_powercurve", "banked half-turn tunnel, radius 6, rising 2", tunnelPowerCurve},
        {"goal", "goal arch, 6 wide and 6 high, facing +Z", [] { return goal(false); }, [] { return goal(true); }},
        {"speed_pad", "speed zone pad, 2 by 4, arrows along +Z", speedPad},
        {"tree", "park tree, 2.2 high", [] { return tree(false); }, [] { return tree(true); }},
        {"pine", "pine, 2.4 high", [] { return pine(false, false); }, [] { return pine(false, true); }},
        {"pine_snowy", "snowy pine, 2.4 high", [] { return pine(true, false); }, [] { return pine(true, true); }},
        {"palm", "palm, 2.9 high", [] { return palm(false); }, [] { return palm(true); }},
        {"cactus", "saguaro cactus, 2.2 high", [] { return cactus(false); }, [] { return cactus(true); }},
        {"rock", "boulder, 1.7 wide", rock},
        {"bush", "round bush, 1.4 wide", [] { return bush(false); }, [] { return bush(true); }},
        {"cloud", "cloud, 3 wide", [] { return cloud(false); }, [] { return cloud(true); }},
        {"post", "wooden mooring post, 1.5 high", post},
        {"plank", "pier plank, 2 by 0.3", plank},
        {"pier", "pier section on posts, 2 by 3", pier},
        {"ferris_wheel", "ferris wheel, radius 1, turns about +X", ferrisWheel},
        {"ferris_stand", "ferris wheel stand, hub at the origin, feet 1.25 below", ferrisStand},
        {"gondola", "ferris wheel gondola hanging from the origin", gondola},
        {"flag_pole", "flag pole, 3 high", flagPole},
        {"flag_cloth", "flag cloth, 1.5 by 1 in the XZ plane, both sides", flagCloth},
        {"shadow", "flat shadow disc, radius 0.5, facing +Z", shadowDisc},
        {"water_ring", "flat splash ring, radius 0.5, facing +Z", waterRing},
    };
    kit::parallelFor(static_cast<int>(std::size(entries)), [&](int i) {
        const Entry& e = entries[i];
        const Builder mesh = e.build();
        out.bytes(std::string("Meshes/") + e.name + ".obj", mesh.obj(e.name, e.what));
        if (e.far) {
            out.bytes(std::string("Meshes/") + e.name + ".far.obj",
                      e.far().obj(std::string(e.name) + ".far", std::string(e.what) + ", far look"));
        }
    });
    return out.finish();
}
