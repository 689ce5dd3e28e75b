/*
 * Turns OBJ text into a Mesh and wraps that in file lookup. Parser walks the text line by line,
 * collecting positions, texture coordinates and normals, and gives each distinct face corner one
 * vertex number; the mesh is built only once the whole text has been read without an error. The
 * first error stops the reading and becomes the result. tryLoad finds the file, parses it and
 * attaches a far look, and load adds the log line and the placeholder on top.
 */
#include "engine/render/ObjMeshLoader.h"

#include "engine/Log.h"

#include <glm/geometric.hpp>

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <unordered_map>
#include <vector>

namespace engine {

namespace {

// A face corner as 0-based indices into the parser's lists. Two corners share a mesh vertex only
// when all three parts are equal, so a position used with two different normals becomes two
// vertices.
struct CornerKey {
    std::uint32_t position, uv, normal;  // uv and normal are ~0u when the corner has none
    bool operator==(const CornerKey&) const = default;
};

struct CornerHash {
    // Multiplying between the parts makes their order count. A collision costs only time, since
    // operator== decides whether corners are the same.
    std::size_t operator()(const CornerKey& k) const {
        std::size_t h = k.position;
        h = h * 1000003u ^ k.uv;
        h = h * 1000003u ^ k.normal;
        return h;
    }
};

// Marks a corner part that was left out, and is also what index() returns on failure. face() tells
// the two apart by calling index() only for parts that are written.
constexpr std::uint32_t NONE = std::numeric_limits<std::uint32_t>::max();

// Splits a line into words at spaces and tabs.
std::vector<std::string_view> wordsOf(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        // Blanks at the end of a line leave i == start, so they add no empty word. The words are
        // views into the parsed text, not copies.
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// The whole word must be a number: "1.5x" stops before the end and is refused. from_chars also
// accepts "inf" and "nan", which the isfinite test turns away.
bool readFloat(std::string_view word, float& out) {
    const char* end = word.data() + word.size();
    const auto result = std::from_chars(word.data(), end, out);
    return result.ec == std::errc() && result.ptr == end && std::isfinite(out);
}

// Reads one text, once: the lists, the line count and the error are not reset between runs.
class Parser {
public:
    Parser(std::string_view text, const std::string& file) : text_(text), file_(file) {}

    std::shared_ptr<Mesh> run(std::string& error) {
        std::size_t start = 0;
        // A text ending in a newline still has an empty last line, where start equals the size; it
        // is read as a blank statement and the break ends the loop.
        while (start <= text_.size() && error_.empty()) {
            std::size_t end = text_.find('\n', start);
            if (end == std::string_view::npos) end = text_.size();
            ++line_;
            std::string_view line = text_.substr(start, end - start);
            // Lines may end in "\r\n". wordsOf splits only at spaces and tabs, so a '\r' left here
            // would stick to the last word and make "3\r" no number.
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            // A comment may follow a statement on the same line, so only the part before the '#'
            // is kept.
            const std::size_t hash = line.find('#');
            if (hash != std::string_view::npos) line = line.substr(0, hash);
            statement(wordsOf(line));
            if (end == text_.size()) break;
            start = end + 1;
        }
        // This concerns the whole file, so the message carries no line number. It also guarantees
        // build() at least one triangle.
        if (error_.empty() && triangles_.empty()) error_ = file_ + ": holds no faces";
        if (!error_.empty()) {
            error = error_;
            return nullptr;
        }
        return build();
    }

private:
    // Keeps the first error. Setting error_ is also what stops the loop in run(), so callers only
    // have to return after it.
    void fail(const std::string& what) {
        if (error_.empty()) error_ = file_ + ":" + std::to_string(line_) + ": " + what;
    }

    // Skips the keyword in words[0]. The caller must have checked that count words follow it and
    // that out has room for them.
    bool numbers(const std::vector<std::string_view>& words, float* out, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            if (!readFloat(words[i + 1], out[i])) {
                fail("\"" + std::string(words[i + 1]) + "\" is not a number");
                return false;
            }
        }
        return true;
    }

    void statement(const std::vector<std::string_view>& words) {
        if (words.empty()) return;
        const std::string_view keyword = words[0];
        const std::size_t count = words.size() - 1;
        if (keyword == "v") {
            if (count != 3 && count != 6) return fail("a position needs x y z or x y z r g b");
            std::array<float, 6> n{};
            if (!numbers(words, n.data(), count)) return;
            const bool coloured = count == 6;
            // The first position decides for the file. This keeps colours_ either empty or in step
            // with positions_, which build() relies on when it indexes both with the same number.
            if (!positions_.empty() && coloured != coloured_) {
                return fail(coloured ? "a colour on this position but not on the ones before"
                                     : "no colour on this position but on the ones before");
            }
            coloured_ = coloured;
            positions_.emplace_back(n[0], n[1], n[2]);
            if (coloured) {
                for (std::size_t i = 3; i < 6; ++i) {
                    if (n[i] < 0.0f || n[i] > 1.0f) return fail("colour components go from 0 to 1");
                }
                colours_.emplace_back(n[3], n[4], n[5], 1.0f);
            }
        } else if (keyword == "vt") {
            // A missing v stays 0 from the zeroed array. A third number must be valid but is then
            // dropped.
            if (count < 1 || count > 3) return fail("a texture coordinate needs u [v [w]]");
            std::array<float, 3> n{};
            if (!numbers(words, n.data(), count)) return;
            uvs_.emplace_back(n[0], n[1]);
        } else if (keyword == "vn") {
            if (count != 3) return fail("a normal needs x y z");
            std::array<float, 3> n{};
            if (!numbers(words, n.data(), count)) return;
            const glm::vec3 normal(n[0], n[1], n[2]);
            const float length = glm::length(normal);
            // Checked before the division below, which stores normals at unit length: "vn 0 0 2"
            // becomes (0, 0, 1).
            if (!(length > 0.0f)) return fail("a normal of length zero");
            normals_.push_back(normal / length);
        } else if (keyword == "f") {
            face(words);
        } else if (keyword == "o" || keyword == "g" || keyword == "s" || keyword == "usemtl" || keyword == "mtllib") {
            // Names, groups, smoothing and materials do not change the geometry.
        } else {
            // Refused rather than skipped, so geometry this parser does not read, such as OBJ line
            // elements, is reported and not silently lost.
            fail("unknown statement \"" + std::string(keyword) + "\"");
        }
    }

    // An index as written (1-based, or negative counting back from the latest) into `size`
    // elements; NONE with an error when it is outside.
    std::uint32_t index(std::string_view word, std::size_t size, const char* what) {
        long long value = 0;
        const char* end = word.data() + word.size();
        const auto result = std::from_chars(word.data(), end, value);
        // Also catches an empty word, as from the corner "/2", trailing characters, and a number
        // too large for long long.
        if (result.ec != std::errc() || result.ptr != end) {
            fail("\"" + std::string(word) + "\" is not an index");
            return NONE;
        }
        const long long count = static_cast<long long>(size);
        // With 5 elements so far, "1" gives 0, "5" and "-1" give 4, and "-5" gives 0, while "0",
        // "6" and "-6" are refused. The size is the count at this line, so a face cannot name an
        // element that comes later.
        const long long resolved = value < 0 ? count + value : value - 1;
        if (value == 0 || resolved < 0 || resolved >= count) {
            fail(std::string(what) + " index " + std::string(word) + " is outside the " + std::to_string(count) + " " +
                 what + "s so far");
            return NONE;
        }
        return static_cast<std::uint32_t>(resolved);
    }

    // Resolves the corners to vertex numbers first and adds triangles only when every corner is
    // good.
    void face(const std::vector<std::string_view>& words) {
        if (words.size() < 4) return fail("a face needs at least three corners");
        std::vector<std::uint32_t> corners;
        for (std::size_t w = 1; w < words.size(); ++w) {
            const std::string_view corner = words[w];
            const std::size_t slash1 = corner.find('/');
            // Without a first slash there is no second, so the "not found" value of slash1 is
            // passed on; adding 1 to it would wrap to 0 and search from the start.
            const std::size_t slash2 = slash1 == std::string_view::npos ? slash1 : corner.find('/', slash1 + 1);
            if (slash2 != std::string_view::npos && corner.find('/', slash2 + 1) != std::string_view::npos) {
                return fail("face corner \"" + std::string(corner) + "\" has too many parts");
            }
            const std::string_view p = corner.substr(0, slash1);
            std::string_view t, n;
            if (slash1 != std::string_view::npos) {
                // "7/2/3" has slashes at 1 and 3, giving t = "2" and n = "3". "7//3" gives an
                // empty t, which counts as no texture coordinate.
                t = corner.substr(slash1 + 1, slash2 == std::string_view::npos ? std::string_view::npos : slash2 - slash1 - 1);
                if (slash2 != std::string_view::npos) {
                    n = corner.substr(slash2 + 1);
                    if (n.empty()) return fail("face corner \"" + std::string(corner) + "\" ends in a slash");
                }
            }
            CornerKey key{index(p, positions_.size(), "position"), NONE, NONE};
            if (key.position == NONE) return;
            if (!t.empty()) {
                key.uv = index(t, uvs_.size(), "texture coordinate");
                if (key.uv == NONE) return;
            }
            if (!n.empty()) {
                key.normal = index(n, normals_.size(), "normal");
                if (key.normal == NONE) return;
            }
            // The first corner of the file sets the form for all later ones, across faces too. A
            // mix would leave the uv or normal list shorter than the vertex list in build().
            if (!cornersSeen_) {
                withUvs_ = key.uv != NONE;
                withNormals_ = key.normal != NONE;
                cornersSeen_ = true;
            } else if ((key.uv != NONE) != withUvs_) {
                return fail(withUvs_ ? "a face corner without a texture coordinate, but earlier corners have one"
                                     : "a face corner with a texture coordinate, but earlier corners have none");
            } else if ((key.normal != NONE) != withNormals_) {
                return fail(withNormals_ ? "a face corner without a normal, but earlier corners have one"
                                         : "a face corner with a normal, but earlier corners have none");
            }
            // The number offered is the next free vertex. If the key is known, the old number is
            // kept and nothing is added, so two triangles sharing an edge with equal corners use
            // four vertices, not six. Appending to keys_ only for new keys keeps each key at the
            // place its number says.
            const auto [it, added] = corners_.try_emplace(key, static_cast<std::uint32_t>(keys_.size()));
            if (added) keys_.push_back(key);
            corners.push_back(it->second);
        }
        // Five corners 0 to 4 give (0,1,2), (0,2,3) and (0,3,4), each wound as the face was
        // written. A fan from the first corner fits convex polygons.
        for (std::size_t i = 1; i + 1 < corners.size(); ++i) {
            triangles_.insert(triangles_.end(), {corners[0], corners[i], corners[i + 1]});
        }
    }

    // Makes one vertex per entry of keys_, in order, so the numbers in triangles_ fit unchanged.
    // Positions that no face uses do not reach the mesh.
    std::shared_ptr<Mesh> build() const {
        auto mesh = std::make_shared<Mesh>(file_);
        std::vector<glm::vec3> vertices, normals;
        std::vector<glm::vec2> uvs;
        std::vector<glm::vec4> colours;
        vertices.reserve(keys_.size());
        for (const CornerKey& key : keys_) {
            vertices.push_back(positions_[key.position]);
            if (coloured_) colours.push_back(colours_[key.position]);
            if (withUvs_) uvs.push_back(uvs_[key.uv]);
            if (withNormals_) normals.push_back(normals_[key.normal]);
        }
        mesh->setVertices(std::move(vertices));
        mesh->setUvs(std::move(uvs));
        mesh->setColors(std::move(colours));
        mesh->setTriangles(triangles_);
        if (withNormals_) {
            mesh->setNormals(std::move(normals));
        } else {
            // Comes after the vertices and triangles are set, because the normals are worked out
            // from them.
            mesh->recalculateNormals();
        }
        return mesh;
    }

    // A view and a reference, not copies: the text and the file name must outlive the parser.
    // parse() uses it within a single call.
    std::string_view text_;
    const std::string& file_;
    // Raised before each line is read, so messages count from 1.
    std::size_t line_ = 0;
    std::string error_;

    std::vector<glm::vec3> positions_;
    std::vector<glm::vec4> colours_;
    std::vector<glm::vec2> uvs_;
    std::vector<glm::vec3> normals_;
    bool coloured_ = false;
    bool cornersSeen_ = false;
    bool withUvs_ = false;
    bool withNormals_ = false;
    // From a corner to its vertex number; keys_ is the reverse, indexed by that number.
    std::unordered_map<CornerKey, std::uint32_t, CornerHash> corners_;
    std::vector<CornerKey> keys_;
    std::vector<std::uint32_t> triangles_;
};

}  // namespace

// The file name is used in messages and as the mesh's first name; nothing is read from disk here.
std::shared_ptr<Mesh> ObjMeshLoader::parse(std::string_view text, const std::string& file, std::string& error) {
    return Parser(text, file).run(error);
}

void ObjMeshLoader::attachFarLook(Mesh& mesh, const std::string& path) const {
    // "Meshes/tree" or "Meshes/tree.obj" has its far look in "Meshes/tree.far.obj". A broken far
    // look is only a lost saving: the mesh itself is drawn at every distance.
    const std::string base = path.ends_with(".obj") ? path.substr(0, path.size() - 4) : path;
    const std::string candidate = base + ".far.obj";
    std::string reason;
    const auto file = folder_.resolve(candidate, reason);
    // Having no far look is the normal case, so it passes without a warning.
    if (!file || !std::filesystem::is_regular_file(*file)) return;
    std::string text, error;
    std::shared_ptr<Mesh> far;
    if (folder_.read(candidate, text, reason)) {
        // Parsed directly rather than through tryLoad, so a far look is not searched for a far
        // look of its own.
        far = parse(text, candidate, error);
    } else {
        error = candidate + ": " + reason;
    }
    if (!far) {
        Log::warning("Far look of " + path + " refused, the mesh is drawn at every distance: " + error);
        return;
    }
    far->setName(base + ".far");
    mesh.setFarLook(std::move(far));
}

std::shared_ptr<Mesh> ObjMeshLoader::tryLoad(const std::string& path, std::string& error) const {
    std::string text;
    std::string reason;
    // The path is tried as written first, then with ".obj" added. The regular-file test lets a
    // folder "Meshes/tree" stand beside "Meshes/tree.obj". The first file found decides: if it
    // cannot be read or parsed, the other name is not tried.
    for (const std::string& candidate : {path, path + ".obj"}) {
        const auto file = folder_.resolve(candidate, reason);
        if (!file || !std::filesystem::is_regular_file(*file)) continue;
        if (!folder_.read(candidate, text, reason)) {
            error = candidate + ": " + reason;
            return nullptr;
        }
        auto mesh = parse(text, candidate, error);
        if (!mesh) return nullptr;
        // Replaces the candidate's name from parse() with the path that was asked for, without an
        // added ".obj".
        mesh->setName(path);
        attachFarLook(*mesh, path);
        return mesh;
    }
    // load() compares against this exact text to choose its message, so the two must change
    // together. A path that the folder does not resolve ends here too.
    error = "no such mesh";
    return nullptr;
}

std::shared_ptr<Mesh> ObjMeshLoader::load(const std::string& path) {
    std::string error;
    if (auto mesh = tryLoad(path, error)) {
        return mesh;
    }
    // insert() reports true only the first time a path is added, so later requests try the file
    // again and return a placeholder without another log line.
    if (reported_.insert(path).second) {
        // A refusal already names the file in its error, whereas the missing case has to add the
        // path.
        Log::error(error == "no such mesh" ? "Missing mesh, drawn as a placeholder: " + path
                                           : "Mesh refused, drawn as a placeholder: " + error);
    }
    return makePlaceholder(path);
}

std::shared_ptr<Mesh> ObjMeshLoader::makePlaceholder(const std::string& name) {
    // A unit cube with a colour per face corner, so it shows even without a texture.
    std::vector<glm::vec3> vertices, normals;
    std::vector<glm::vec2> uvs;
    std::vector<std::uint32_t> triangles;
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {-1.0f, 1.0f}) {
            glm::vec3 n(0.0f);
            n[axis] = sign;
            // u and v are the other two axes in cyclic order, so u × v points along the positive
            // axis whichever face is being made.
            glm::vec3 u(0.0f), v(0.0f);
            u[(axis + 1) % 3] = 1.0f;
            v[(axis + 2) % 3] = 1.0f;
            const auto base = static_cast<std::uint32_t>(vertices.size());
            const float su[4] = {-1, 1, 1, -1}, sv[4] = {-1, -1, 1, 1};
            for (int k = 0; k < 4; ++k) {
                // Each term is ±1 on its own axis, so halving puts the corners at ±0.5. Each face
                // gets four corners of its own, 24 in all, so that its normal stays flat.
                vertices.push_back(0.5f * (n + su[k] * u + sv[k] * v));
                normals.push_back(n);
                uvs.emplace_back((su[k] + 1.0f) * 0.5f, (sv[k] + 1.0f) * 0.5f);
            }
            // Outward: (b - a) × (c - a) along n.
            const bool flip = glm::dot(glm::cross(vertices[base + 1] - vertices[base], vertices[base + 2] - vertices[base]), n) < 0;
            // True for the three negative faces. For n = (-1, 0, 0) the edges are (0, 1, 0) and
            // (0, 1, 1), whose cross product (1, 0, 0) points inward, so the last two corners of
            // each triangle are swapped.
            if (flip) {
                triangles.insert(triangles.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
            } else {
                triangles.insert(triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
            }
        }
    }
    auto mesh = std::make_shared<Mesh>(name);
    // Taken before the move below, after which the vector's size can no longer be relied on.
    const auto count = vertices.size();
    mesh->setVertices(std::move(vertices));
    mesh->setNormals(std::move(normals));
    mesh->setUvs(std::move(uvs));
    mesh->setColors(std::vector<glm::vec4>(count, glm::vec4(1.0f, 0.0f, 1.0f, 1.0f)));
    mesh->setTriangles(std::move(triangles));
    return mesh;
}

}  // namespace engine
